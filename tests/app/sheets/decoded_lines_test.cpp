/*
 * Compares the decoded view of a transaction, line by line, with the exact mark-up it is written
 * in. Calls are decoded into sections by ZtkCallDecoder and written by DecodedLines, while the
 * last test builds single fields by hand to reach the writer without a decoder. The language is
 * shared state: the tests set it before writing, and the one that switches to Korean puts English
 * back at its end.
 */
#include "sheets/decoded_lines.h"

#include <gtest/gtest.h>

#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "frame/defines/translations.h"
#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "wallet/history/ztk_call_decoder.h"

namespace zw::sheets {
namespace {

using chain::BigInt;

// Works on the mark-up and not on the plain text, so bold marks, colours and escapes are part of
// what is compared.
QStringList linesOf(const RichText& text) { return text.toMarkup().split(QLatin1Char('\n')); }

// Takes a call through decoder and writer in one go. An empty coin stands for a call whose token
// is unknown.
QStringList callLines(const std::optional<data::CoinServiceInfo>& coin,
                      const chain::ZtkStruct& call) {
  return linesOf(DecodedLines::write(
      std::vector<wallet::DecodedSection>{wallet::ZtkCallDecoder::fields(coin, call)}));
}

TEST(DecodedLinesTest, CallAmountsCountInEighteenDecimalsWithThreeFractionDigits) {
  testing::useEnglish();
  // Amounts are divided by 10^18 and rounded to three places, with trailing zeros dropped: 1.23456
  // becomes 1.235, 0.0005 rounds up to 0.001, and one unit less gives 0. The last case exceeds 64
  // bits, so it also shows that no digits are lost in a narrower type.
  const std::pair<const char*, const char*> cases[] = {
      {"1000000000000000000", "1"},
      {"1234560000000000000", "1.235"},
      {"1000000000000000000000000", "1,000,000"},
      {"0", "0"},
      {"500000000000000", "0.001"},
      {"499999999999999", "0"},
      {"123456789012345678901234567890", "123,456,789,012.346"},
  };
  const std::string to = "0x0001000000000009ffff";
  for (const auto& [units, shown] : cases) {
    SCOPED_TRACE(units);
    const chain::Ztk21Struct call(chain::Ztk21Transfer(to, BigInt(units)));
    // Without a token coin: no coin lines and no unit.
    EXPECT_EQ(callLines(std::nullopt, call),
              (QStringList{"*[_ZTK Information_]*", "*ZTK* : *ZTK21* (0x15)",
                           "*Method *: *TRANSFER* (0x1)", "*To* : 0x0001000000000009ffff",
                           QStringLiteral("*Value* : ") + QString::fromLatin1(shown)}));
  }
}

TEST(DecodedLinesTest, TheCoinsGatewayDecidesSupportedOrNotInEitherLanguage) {
  const chain::Ztk20Struct call{chain::Ztk20Pause()};
  struct Case {
    const char* language;
    nlohmann::ordered_json coin;
    QString line;
  };
  // An empty gateway address counts the same as a missing one. The Korean cases repeat the first
  // and third with translated text, while the label stays English.
  const Case cases[] = {
      {"en_US",
       {{"currencyId", "000000000123"}, {"name", "T"}, {"bgw_url", "https://gw"}},
       "*Blockchain Gateway* : *{color:blue}supported*"},
      {"en_US",
       {{"currencyId", "000000000123"}, {"name", "T"}, {"bgw_url", ""}},
       "*Blockchain Gateway* : *{color:red}Not supported.*"},
      {"en_US",
       {{"currencyId", "000000000123"}, {"name", "T"}},
       "*Blockchain Gateway* : *{color:red}Not supported.*"},
      {"ko_KR",
       {{"currencyId", "000000000123"}, {"name", "T"}, {"bgw_url", "https://gw"}},
       QStringLiteral("*Blockchain Gateway* : *{color:blue}지원*")},
      {"ko_KR",
       {{"currencyId", "000000000123"}, {"name", "T"}},
       QStringLiteral("*Blockchain Gateway* : *{color:red}지원하지 않는 기능입니다.*")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language + std::string(" ") + c.coin.dump());
    // Loaded again for each case, before the lines are written, since the text is looked up in the
    // current language.
    frame::Translations::initialize(apptest::sourceDir() / "resources/languages", c.language);
    const QStringList lines = callLines(testing::coinOf(c.coin), call);
    // The coin's lines follow the title directly, so the first four lines hold all that depends on
    // the coin.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"*[_ZTK Information_]*", "*Name* : T",
                                            "*Service ID* : 000000000123", c.line}));
    EXPECT_EQ(lines.back(), QStringLiteral("Parameters : 0xc31407c0"));
  }
  // The Korean of the last case would otherwise stay in force for tests that run later in the same
  // process.
  testing::useEnglish();
}

// How each kind of field is written, whatever section it comes in: the
// label, then hexadecimal for the transaction's numbers and data, the
// locale's digits for an amount, a type's number in decimal and a method's
// in hexadecimal with blanks for underscores, text as it stands.
TEST(DecodedLinesTest, EachKindOfFieldIsWrittenItsOwnWay) {
  testing::useEnglish();
  using Field = wallet::DecodedField;
  using Name = Field::Name;
  // Text from the transaction is escaped so that it cannot act as mark-up: "0x*b_" gets a
  // backslash before the star and the underscore. In a list the quote in b"c is first escaped with
  // a backslash for the quoted form, and that backslash is then doubled for the mark-up. Empty
  // data still shows "0x", and an empty list its brackets.
  const std::pair<Field, QString> cases[] = {
      {{Name::Nonce, Field::Quantity{255}}, "*Nonce* : 0xff"},
      {{Name::Value, Field::Quantity{0}}, "*Value* : 0x0"},
      {{Name::To, Field::Address{"0xab", true}}, "*To* : 0xab (*ZTK*)"},
      {{Name::From, Field::Address{"0x*b_"}}, "*From* : 0x\\*b\\_"},
      {{Name::Input, Field::Data{{0x00, 0xff}}}, "*Input* : 0x00ff"},
      {{Name::Extra, Field::Data{}}, "*Extra* : 0x"},
      {{Name::Type, Field::Code{"DEPOSIT", 2}}, "*Type* : *DEPOSIT* (2)"},
      {{Name::Method, Field::Code{"TRANSFER_OWNER", 9}}, "*Method *: *TRANSFER OWNER* (0x9)"},
      {{Name::WarrantNodes, Field::TextList{{"a", "b\"c"}}},
       "*WarrantNodes* : [\"_a_\",\"_b\\\\\"c_\"]"},
      {{Name::WarrantNodes, Field::TextList{}}, "*WarrantNodes* : []"},
      {{Name::Value, Field::Amount{BigInt("1500000000000000000000"), 18, "ZUSD"}},
       "*Value* : 1,500 ZUSD"},
      {{Name::TokenDecimals, Field::Text{"6"}}, "*Decimal* : 6"},
  };
  for (const auto& [field, line] : cases) {
    SCOPED_TRACE(line.toStdString());
    // The field stands alone in its section, so the result must be exactly two lines, the title
    // and the field.
    const QStringList lines = linesOf(DecodedLines::write(std::vector<wallet::DecodedSection>{
        {wallet::DecodedSection::Title::Transaction, {field}}}));
    EXPECT_EQ(lines, (QStringList{"*[_Transaction Information_]*", line}));
  }
}

}  // namespace
}  // namespace zw::sheets
