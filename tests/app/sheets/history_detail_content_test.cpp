/*
 * Checks the rows a transaction detail sheet shows for a stored history row, and how they degrade
 * when the stored data cannot be read. A HistoryDetailContent is built from the network's coin,
 * the sheet's own coin and the row, whose body is JSON kept as text. Tests damage or replace parts
 * of that body, call rows() with or without a token's coin, and compare the result after
 * describe() has turned it into JSON. Rows and decoded lines are mostly picked by position, so
 * adding or moving one shifts the indexes used throughout.
 */
#include "sheets/history_detail_content.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "testnet/hostile_input.h"

namespace zw::sheets {
namespace {

using nlohmann::ordered_json;
using testing::coinOf;
using testing::describe;
using testing::historyOf;

// Expected labels and messages are written out in English, so the language is set before each test
// builds its content.
class HistoryDetailContentTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::useEnglish(); }
};

// The golden table: for the native coin, each ZTK standard, Ether, an ERC-20
// token and Bitcoin, a history row with the body the updater stores and
// every row the sheet shows, in order.
TEST_F(HistoryDetailContentTest, GoldenTableOfStoredBodiesAndTheRowsShown) {
  std::ifstream in(apptest::sourceDir() /
                   "tests/app/sheets/testdata/history_detail_golden.json");
  const ordered_json golden = ordered_json::parse(in);
  // With an empty table the loop below would run no checks and the test would still pass.
  ASSERT_FALSE(golden["cases"].empty());
  for (const ordered_json& c : golden["cases"]) {
    SCOPED_TRACE(c["name"].get<std::string>());
    const HistoryDetailContent content(coinOf(c["networkCoin"]), coinOf(c["coin"]),
                                       historyOf(c["history"]));
    // Only cases that carry a tokenCoin pass one to rows(); the others exercise the path where no
    // token coin is known.
    std::optional<data::CoinServiceInfo> tokenCoin;
    if (c.contains("tokenCoin")) tokenCoin = coinOf(c["tokenCoin"]);
    const std::vector<HistoryDetailRow> rows = content.rows(tokenCoin);
    // Comparing dumped text makes order count, since ordered_json keeps its keys as inserted, and
    // the indentation of 1 gives a failure one line per item.
    EXPECT_EQ(describe(rows).dump(1), c["rows"].dump(1));
    for (const auto& row : rows) {
      // A button hands over exactly the text it stands beside.
      if (row.kind == HistoryDetailRow::Kind::DescriptionWithButton) {
        EXPECT_EQ(row.data, row.value);
      }
    }
  }
}

// The leading digits pick the chain and the rest is read within it: an ending of 3 gives ERC after
// 01 but BTC after 02. A chain that is not known, such as 03, yields UNKNOWN instead of falling
// back to the native coin.
TEST_F(HistoryDetailContentTest, TheCurrencyIdentifierChoosesTheBody) {
  const std::pair<const char*, DisplayCoinType> cases[] = {
      {"000000000001", DisplayCoinType::ZOR}, {"000000000123", DisplayCoinType::ZTK},
      {"010000000002", DisplayCoinType::ETH}, {"010000000003", DisplayCoinType::ERC},
      {"020000000003", DisplayCoinType::BTC}, {"030000000001", DisplayCoinType::UNKNOWN},
      {"", DisplayCoinType::UNKNOWN},
  };
  for (const auto& [id, kind] : cases) {
    SCOPED_TRACE(id);
    EXPECT_EQ(HistoryDetailContent::checkCoinType(id), kind);
  }
}

// A native-coin row whose input carries `input`, with everything else fixed.
db::HistoryData nativeRowWithInput(const std::string& input) {
  // The type "ZTK" matters: with it a decodable input is treated as a token call. The numbers are
  // held as text, and tests that need another value parse row.body, change one field and dump it
  // back.
  ordered_json body = {{"blockNumber", "7"},
                       {"from", "0x0001000000000001a2b3"},
                       {"to", "0x0000000000000000c0de"},
                       {"value", "0"},
                       {"gas", "56000"},
                       {"gasPrice", "1"},
                       {"input", input},
                       {"nonce", "1"},
                       {"type", "ZTK"},
                       {"workNodes", ordered_json::array()}};
  return historyOf({{"txId", "0xcc"},
                    {"status", 1},
                    {"address", "0001000000000001a2b3"},
                    {"recipient", "0000000000000000c0de"},
                    {"txDt", 0},
                    {"body", body}});
}

// The result points into the argument. Callers that pass a temporary describe() result must copy
// it, as they do by assigning to a value; a reference would dangle after the statement. The last
// row must hold this key, because a const lookup cannot add it.
const ordered_json& decodedLines(const ordered_json& rows) { return rows.back()["Decoded input"]; }

// Payloads that are not a call the sheet knows: the transaction's lines stay,
// and in place of the call the sheet says it cannot decode it and shows the
// stored input as it is.
TEST_F(HistoryDetailContentTest, AMalformedOrTruncatedPayloadShowsItsRawInputInsteadOfTheCall) {
  // The numbers named beside the payloads appear in them as hexadecimal bytes: 0x63 is 99, 0x14 is
  // 20 and 0x0f is 15. So some entries fail on their structure and others are well formed but name
  // nothing the sheet can decode.
  const char* const inputs[] = {
      "0xzz",                                  // not hexadecimal
      "0xd71401d48a0001000000000009ffff8814",  // a ZTK20 transfer cut short
      "0xc3",                                  // a list header without its items
      "0xc36301c0",                            // standard 99: no such standard
      "0xc3140f80",                            // ZTK20 method 15: no such method
      "0xce1401cb8a0001000000000009ffff",      // a transfer without its amount
      "0x00",                                  // one zero byte
      "0x80",                                  // a byte string, not a list
  };
  const HistoryDetailRow::Kind description = HistoryDetailRow::Kind::DescriptionWithButton;
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    const HistoryDetailContent content(coinOf({{"currencyId", "000000000001"}}),
                                       coinOf({{"currencyId", "000000000001"}}),
                                       nativeRowWithInput(input));
    const std::vector<HistoryDetailRow> rows = content.rows(std::nullopt);
    // The count is asserted first because the fixed indexes below would otherwise read past the
    // end of the vector.
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[6].label, QStringLiteral("To"));  // no call, so no token contract
    EXPECT_EQ(rows[6].kind, description);
    // The input row repeats the stored text unchanged, even when it is not hexadecimal.
    EXPECT_EQ(rows[12].value, QString::fromLatin1(input));
    const ordered_json lines = decodedLines(describe(rows));
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[0], "*[_Transaction Information_]*");
    EXPECT_EQ(lines[7], "*Type* : *ZTK* (1)");
    EXPECT_EQ(lines[14], "");
    EXPECT_EQ(lines[15], "*{color:red}This data cannot be decoded.*");
    EXPECT_EQ(lines[16], std::string("*Raw* : ") + input);
  }
}

TEST_F(HistoryDetailContentTest, ARecordWhoseNumbersDoNotReadShowsTheRowsAndItsRawInput) {
  // Each pass spoils one number and leaves the others readable, so a single bad field is enough to
  // lose the decoded lines.
  for (const auto& [field, text] : std::vector<std::pair<std::string, std::string>>{
           {"value", "1,5"}, {"nonce", "forty"}, {"gasPrice", "0xzz"}, {"gas", ""}}) {
    SCOPED_TRACE(field);
    // This input decodes as a ZTK51 call when the numbers are readable, so the failure here comes
    // from the spoiled field and not from the payload.
    db::HistoryData row = nativeRowWithInput("0xc53301c20201");
    ordered_json body = ordered_json::parse(row.body);
    body[field] = text;
    row.body = body.dump();
    const HistoryDetailContent content(coinOf({{"currencyId", "000000000001"}}),
                                       coinOf({{"currencyId", "000000000001"}}), row);
    // Without a readable record no contract is named, although the same input names one in an
    // intact row.
    EXPECT_FALSE(content.tokenContract().has_value());
    const ordered_json rows = describe(content.rows(std::nullopt));
    ASSERT_EQ(rows.size(), 15u);
    // The block still comes from the body: 7, not the 0 shown when the body as a whole cannot be
    // used.
    EXPECT_EQ(rows[0], "Block = 7 [zor block]");
    // Unlike a bad payload, which keeps the transaction's lines, an unreadable number leaves just
    // the message and the raw input.
    EXPECT_EQ(decodedLines(rows), ordered_json({"*{color:red}This data cannot be decoded.*",
                                                "*Raw* : 0xc53301c20201"}));
  }
}

// Being valid JSON is not enough to count as a record: an array, or an object with unsuitable
// members, falls back just as plain text does. The block then shows 0, and the hash is taken from
// the row's txId.
TEST_F(HistoryDetailContentTest, ABodyThatIsNotItsRecordShowsTheRowsOwnFieldsAndItsRawData) {
  struct Case {
    const char* id;
    const char* body;
    std::optional<std::string> data;
    size_t rowCount;
    std::string raw;
  };
  // The raw line prefers the row's data and puts 0x in front of it, so c3140f80 becomes
  // 0xc3140f80. Without data it shows the body's text, with a backslash before each brace.
  const Case cases[] = {
      {"000000000001", "not json", std::nullopt, 15, "not json"},
      {"000000000123", R"({"status": "done"})", "c3140f80", 15, "0xc3140f80"},
      {"010000000002", "[1, 2]", "a9059cbb", 14, "0xa9059cbb"},
      {"010000000003", R"({"nonce": 5})", std::nullopt, 14, R"(\{"nonce": 5\})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    ordered_json history = {{"txId", "0xdd"}, {"status", 1}, {"address", "ab"}, {"body", c.body}};
    if (c.data) history["data"] = *c.data;
    const HistoryDetailContent content(coinOf({{"currencyId", "000000000001"}}),
                                       coinOf({{"currencyId", c.id}}), historyOf(history));
    const ordered_json rows = describe(content.rows(std::nullopt));
    ASSERT_EQ(rows.size(), c.rowCount);
    // In these four identifiers the second digit is 0 for the native chain and 1 for Ethereum,
    // which decides whose explorer the button names.
    EXPECT_EQ(rows[0], "Block = 0 [" + std::string(c.id[1] == '0' ? "zor" : "eth") + " block]");
    EXPECT_EQ(rows[1], "Transaction hash = 0xdd [" + std::string(c.id[1] == '0' ? "zor" : "eth") +
                           " transaction]");
    EXPECT_EQ(decodedLines(rows),
              ordered_json({"*{color:red}This data cannot be decoded.*", "*Raw* : " + c.raw}));
  }
}

// A stored body is read with the same nesting limit as the reply it came
// from: one that nests too deep or holds a number past a double is shown as
// its text, like any other body that is not its record.
TEST_F(HistoryDetailContentTest, ABodyBeyondTheReadersLimitsIsShownAsItsText) {
  struct Chain {
    const char* id;
    size_t rowCount;
    const char* lastLabel;
  };
  // The fallback differs by chain: Bitcoin has 8 rows and ends in "Stored record" where the others
  // end in "Decoded input".
  const Chain chains[] = {
      {"000000000001", 15, "Decoded input"},
      {"010000000002", 14, "Decoded input"},
      {"020000000003", 8, "Stored record"},
  };
  for (const auto& c : testnet::hostileJsonTexts()) {
    // Texts that the reader accepts are not over its limits, so they have no place in this
    // fallback test.
    if (c.parses) continue;
    SCOPED_TRACE(c.name);
    std::string escaped;
    // Builds the expected text with the sheet's own brace escaping, so {"a":1} becomes \{"a":1\}.
    for (const char ch : c.text) {
      if (ch == '{' || ch == '}') escaped += '\\';
      escaped += ch;
    }
    for (const Chain& chain : chains) {
      SCOPED_TRACE(chain.id);
      const ordered_json history = {
          {"txId", "0xdd"}, {"status", 1}, {"address", "ab"}, {"body", c.text}};
      const HistoryDetailContent content(coinOf({{"currencyId", "000000000001"}}),
                                         coinOf({{"currencyId", chain.id}}), historyOf(history));
      const ordered_json rows = describe(content.rows(std::nullopt));
      ASSERT_EQ(rows.size(), chain.rowCount);
      // at() throws when the last row has another label, so a wrong label fails the test. The
      // reference is good for as long as rows lives.
      const ordered_json& lines = rows.back().at(chain.lastLabel);
      ASSERT_FALSE(lines.empty());
      // The text may stand alone or follow the Raw label; either form is accepted for each chain.
      EXPECT_TRUE(lines.back() == escaped || lines.back() == "*Raw* : " + escaped);
    }
  }
}

// The record itself is readable here, so its lines stay. The input line falls back to a bare 0x,
// while the raw line keeps the stored word and adds no prefix to it.
TEST_F(HistoryDetailContentTest, AnInputThatIsNotHexOnEthereumKeepsTheLinesAndSaysSo) {
  for (const char* id : {"010000000002", "010000000003"}) {
    SCOPED_TRACE(id);
    const ordered_json body = {{"nonce", "1"}, {"input", "transfer"}, {"tokenName", "T"}};
    const HistoryDetailContent content(
        coinOf({{"currencyId", "010000000002"}}), coinOf({{"currencyId", id}}),
        historyOf({{"txId", "0xee"}, {"status", 1}, {"address", "ab"}, {"body", body}}));
    const ordered_json lines = decodedLines(describe(content.rows(std::nullopt)));
    EXPECT_EQ(lines[7], "*Input* : 0x");
    EXPECT_EQ(lines[lines.size() - 2], "*{color:red}This data cannot be decoded.*");
    EXPECT_EQ(lines.back(), "*Raw* : transfer");
  }
}

TEST_F(HistoryDetailContentTest, ValueRulesOfTheNativeCoinsRows) {
  struct Case {
    const char* field;
    ordered_json value;
    size_t row;
    const char* shown;
  };
  // A decimal nonce turns into hexadecimal (15 gives 0xf), a hexadecimal one stays, and an
  // unreadable one becomes 0x0. Gas prices are divided by 10^9 and kept to three decimals: 1234567
  // is 0.001234567, shown as 0.001. A hexadecimal gas price and an unreadable gas limit are shown
  // as they were stored. Null gives 0 for the block and 0x for the input.
  const Case cases[] = {
      {"nonce", "15", 4, "Nonce = 0xf"},
      {"nonce", "0x1f", 4, "Nonce = 0x1f"},
      {"nonce", "fifteen", 4, "Nonce = 0x0"},
      {"gasPrice", "100000000000", 9, "Gas price = 100 GHUG"},
      {"gasPrice", "1234567", 9, "Gas price = 0.001 GHUG"},
      {"gasPrice", "0x10", 9, "Gas price = 0x10 GHUG"},
      {"gas", "1234567.891", 8, "Gas limit = 1,234,567.891"},
      {"gas", "much", 8, "Gas limit = much"},
      {"gasUsed", "21000", 10, "Gas used = 21,000"},
      {"blockNumber", nullptr, 0, "Block = 0 [zor block]"},
      {"extraData", "0xabcdef", 13, "Extra data = 0xabcdef"},
      {"input", nullptr, 12, "Input data = 0x"},
  };
  for (const Case& c : cases) {
    // Several cases share a field, so the trace adds the value to tell them apart.
    SCOPED_TRACE(std::string(c.field) + " " + c.value.dump());
    db::HistoryData row = nativeRowWithInput("0x");
    ordered_json body = ordered_json::parse(row.body);
    // This replaces a field or adds one: gasUsed and extraData are not in the base body.
    body[c.field] = c.value;
    row.body = body.dump();
    const HistoryDetailContent content(coinOf({{"currencyId", "000000000001"}}),
                                       coinOf({{"currencyId", "000000000001"}}), row);
    EXPECT_EQ(describe(content.rows(std::nullopt))[c.row], c.shown);
  }
}

// The zorvane explorer writes UTC wall-clock times, which were stored read
// as local time: in Seoul, a zorvane row stored at 09:30 local happened at
// 09:30 UTC and shows 18:30 there; other chains' rows are true moments.
TEST_F(HistoryDetailContentTest, ZorvaneRowsAreShownInTheComputersOwnZone) {
  // Must be in place before any row is formatted, since the expected times depend on the local
  // zone. 1800 seconds after the epoch is 00:30 UTC, which is 09:30 in Seoul; reading that 09:30
  // as UTC and adding nine hours gives 18:30.
  const apptest::ScopedTimeZone seoul("Asia/Seoul");
  const ordered_json body = {{"nonce", "1"}};
  for (const auto& [id, shown] : {std::pair{"000000000001", "Time = 1970-01-01 18:30:00.000"},
                                  std::pair{"000000000123", "Time = 1970-01-01 18:30:00.000"},
                                  std::pair{"010000000002", "Time = 1970-01-01 09:30:00.000"},
                                  std::pair{"010000000003", "Time = 1970-01-01 09:30:00.000"}}) {
    SCOPED_TRACE(id);
    const HistoryDetailContent content(
        coinOf({{"currencyId", "000000000001"}}), coinOf({{"currencyId", id}}),
        historyOf({{"txId", "0x1"}, {"txDt", 1800}, {"address", "ab"}, {"body", body}}));
    EXPECT_EQ(describe(content.rows(std::nullopt))[2], shown);
  }
}

TEST_F(HistoryDetailContentTest, OnlyANativeTokenCallNamesAContractToLookUp) {
  const HistoryDetailContent call(coinOf({{"currencyId", "000000000001"}}),
                                  coinOf({{"currencyId", "000000000001"}}),
                                  nativeRowWithInput("0xc53301c20201"));
  // The contract comes back without the 0x that the body's "to" carries, in the same form as the
  // row's recipient.
  EXPECT_EQ(call.tokenContract(), "0000000000000000c0de");
  // Before the coin is known the call is written without the coin's lines.
  const ordered_json lines = decodedLines(describe(call.rows(std::nullopt)));
  // The call's lines start at 15, after the transaction's. With no coin known the standard follows
  // the heading directly at 16, where a known coin would put its name.
  EXPECT_EQ(lines[15], "*[_ZTK Information_]*");
  EXPECT_EQ(lines[16], "*ZTK* : *ZTK51* (0x33)");

  // A plain transfer has neither a payload nor the token type, so there is nothing to look up.
  db::HistoryData coinTransfer = nativeRowWithInput("0x");
  ordered_json body = ordered_json::parse(coinTransfer.body);
  body["type"] = "";
  coinTransfer.body = body.dump();
  const HistoryDetailContent transfer(coinOf({{"currencyId", "000000000001"}}),
                                      coinOf({{"currencyId", "000000000001"}}), coinTransfer);
  EXPECT_FALSE(transfer.tokenContract().has_value());

  // The same row on a token's own sheet names no contract, so the answer depends on the sheet's
  // coin as well as on the payload.
  const HistoryDetailContent token(coinOf({{"currencyId", "000000000001"}}),
                                   coinOf({{"currencyId", "000000000123"}}),
                                   nativeRowWithInput("0xc53301c20201"));
  EXPECT_FALSE(token.tokenContract().has_value());
}

}  // namespace
}  // namespace zw::sheets
