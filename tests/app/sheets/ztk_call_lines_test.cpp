/*
 * Checks the lines that describe a ZTK token call, in their mark-up form. ZtkCallLines::write
 * takes an optional coin and a call and gives rich text, which linesOf splits so that lines can be
 * compared one by one. One test varies the amount without a coin, the other varies the coin's
 * gateway address with a fixed call.
 */
#include "sheets/ztk_call_lines.h"

#include <gtest/gtest.h>

#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "sheets/sheet_test_support.h"

namespace zw::sheets {
namespace {

using chain::BigInt;

QStringList linesOf(const RichText& text) { return text.toMarkup().split(QLatin1Char('\n')); }

TEST(ZtkCallLinesTest, AmountsCountInEighteenDecimalsWithThreeFractionDigits) {
  testing::useEnglish();
  // Units are divided by 10^18 and rounded to three decimals, with trailing zeros dropped:
  // 500000000000000 is 0.0005 and rounds up to 0.001, while one unit less gives 0. The amounts are
  // strings because the largest does not fit in 64 bits.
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
    EXPECT_EQ(linesOf(ZtkCallLines::write(std::nullopt, call)),
              (QStringList{"*[_ZTK Information_]*", "*ZTK* : *ZTK21* (0x15)",
                           "*Method *: *TRANSFER* (0x1)", "*To* : 0x0001000000000009ffff",
                           QStringLiteral("*Value* : ") + QString::fromLatin1(shown)}));
  }
}

TEST(ZtkCallLinesTest, TheCoinsGatewayDecidesSupportedOrNot) {
  testing::useEnglish();
  const chain::Ztk20Struct call{chain::Ztk20Pause()};
  // An empty "bgw_url" and a missing one must read the same, so both have a case.
  const std::pair<nlohmann::ordered_json, const char*> cases[] = {
      {{{"currencyId", "000000000123"}, {"name", "T"}, {"bgw_url", "https://gw"}},
       "*Blockchain Gateway* : *{color:blue}supported*"},
      {{{"currencyId", "000000000123"}, {"name", "T"}, {"bgw_url", ""}},
       "*Blockchain Gateway* : *{color:red}Not supported.*"},
      {{{"currencyId", "000000000123"}, {"name", "T"}},
       "*Blockchain Gateway* : *{color:red}Not supported.*"},
  };
  for (const auto& [coin, line] : cases) {
    SCOPED_TRACE(coin.dump());
    const QStringList lines = linesOf(ZtkCallLines::write(testing::coinOf(coin), call));
    // Only the coin's four leading lines and the closing parameters are compared; the lines
    // between them are left open here.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"*[_ZTK Information_]*", "*Name* : T",
                                            "*Service ID* : 000000000123", line}));
    EXPECT_EQ(lines.back(), QStringLiteral("Parameters : 0xc31407c0"));
  }
}

}  // namespace
}  // namespace zw::sheets
