/*
 * Checks how HistoryRecord reads a stored row together with the currency identifier it belongs to.
 * The tests go from the choice of the record, through a body that cannot be read as that record,
 * to the token contract and the call found in a native row. They build a row with storedRow(),
 * construct the record from it and compare its accessors and the result of decode() with a table
 * of cases.
 */
#include "wallet/history/history_record.h"

#include <gtest/gtest.h>

namespace zw::wallet {
namespace {

using Where = HistoryDecodeError::Where;

// A ZTK20 transfer of 1.5 to 0x0001000000000009ffff, as the chain client
// encodes it.
constexpr const char* kRecordZtk20Transfer = "0xd71401d48a0001000000000009ffff8814d1120d7b160000";

db::HistoryData storedRow(std::string body, std::optional<std::string> data = std::nullopt) {
  db::HistoryData history;
  history.txId = "0x1";
  // The transaction id is a fixed filler; the tests vary the body and, where the raw bytes matter,
  // the data.
  history.body = std::move(body);
  history.data = std::move(data);
  return history;
}

// The same Ether body is given under several identifiers, so the body cannot be what decides:
// "010000000002" gives alternative 2, "010000000003" gives 3, and the rest of them 0.
TEST(HistoryRecordTest, TheCurrencyIdentifierChoosesTheRecord) {
  const nlohmann::ordered_json zorvane = {{"to", "0x00000000000000000d3e"}, {"type", "ZTK"}};
  const nlohmann::ordered_json ether = {{"from", "0xaa"}, {"input", "0x"}};
  struct Case {
    const char* id;
    std::string body;
    size_t index;  // of the record's alternative
    DisplayCoinType type;
  };
  const Case cases[] = {
      {"000000000001", zorvane.dump(), 1, DisplayCoinType::ZOR},
      {"000000000123", zorvane.dump(), 1, DisplayCoinType::ZTK},
      {"010000000002", ether.dump(), 2, DisplayCoinType::ETH},
      {"010000000003", ether.dump(), 3, DisplayCoinType::ERC},
      // Bitcoin's and other chains' bodies are shown as they stand.
      {"020000000003", ether.dump(), 0, DisplayCoinType::BTC},
      {"030000000001", ether.dump(), 0, DisplayCoinType::UNKNOWN},
      {"", ether.dump(), 0, DisplayCoinType::UNKNOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const HistoryRecord record(c.id, storedRow(c.body));
    EXPECT_EQ(record.coinType(), c.type);
    EXPECT_EQ(record.record().index(), c.index);
    // Alternative 0 stands both for a chain whose body is not read and for a body that failed to
    // read. The missing failure is what tells the first from the second.
    EXPECT_FALSE(record.bodyFailure());
  }
}

TEST(HistoryRecordTest, ABodyThatIsNotItsRecordSaysSoWithTheRowsRawBytes) {
  struct Case {
    const char* id;
    std::string body;
    std::optional<std::string> data;
    // The row's data with "0x" put in front, or the body when the data is absent or empty:
    // "c3140f80" gives "0xc3140f80", while empty data gives the body text itself.
    std::string raw;
  };
  const Case cases[] = {
      {"000000000001", "not json", std::nullopt, "not json"},
      {"000000000123", R"({"status": "done"})", "c3140f80", "0xc3140f80"},
      {"010000000002", "[1, 2]", "a9059cbb", "0xa9059cbb"},
      {"010000000003", R"({"nonce": 5})", "", R"({"nonce": 5})"},
      // Deeper than the reader allows.
      {"000000000001", std::string(600, '[') + std::string(600, ']'), std::nullopt,
       std::string(600, '[') + std::string(600, ']')},
  };
  for (const Case& c : cases) {
    // Cut short because one of the bodies is 1200 brackets long.
    SCOPED_TRACE(c.body.substr(0, 20));
    const HistoryRecord record(c.id, storedRow(c.body, c.data));
    EXPECT_EQ(record.record().index(), 0u);
    // An assertion that stops the test, since the next line reads through the optional.
    ASSERT_TRUE(record.bodyFailure());
    EXPECT_EQ(record.bodyFailure()->where(), Where::Body);
    EXPECT_FALSE(record.tokenContract());
    const DecodedTransaction decoded = record.decode(std::nullopt);
    EXPECT_TRUE(decoded.sections.empty());
    ASSERT_TRUE(decoded.failure);
    EXPECT_EQ(decoded.failure->where(), Where::Body);
    EXPECT_EQ(decoded.raw, c.raw);
  }
}

TEST(HistoryRecordTest, OnlyANativeTokenCallNamesItsContractAndCarriesTheCallsFields) {
  // Passed to decode() in each case, also where the row has no call to describe.
  const auto token = data::CoinServiceInfo::fromJson(
      nlohmann::ordered_json{{"currencyId", "000000000123"}, {"dapp_symbol", "TTK"}});
  struct Case {
    const char* name;
    const char* id;
    nlohmann::ordered_json body;
    // The body's "to" without its "0x", expected for a ZTK record under the native coin's
    // identifier, with or without a payload. A row of the token's own gives none.
    std::optional<std::string> contract;
    // One section holds the transaction's own fields and a second holds the decoded call; a record
    // that does not read has neither.
    size_t sections;
  };
  const Case cases[] = {
      {"native call",
       "000000000001",
       {{"to", "0x00000000000000000d3e"}, {"type", "ZTK"}, {"input", kRecordZtk20Transfer}},
       "00000000000000000d3e",
       2},
      {"native call without a payload",
       "000000000001",
       {{"to", "0x00000000000000000d3e"}, {"type", "ZTK"}},
       "00000000000000000d3e",
       1},
      {"native transfer", "000000000001", {{"to", "0x0d3e"}}, std::nullopt, 1},
      {"token's own call",
       "000000000123",
       {{"to", "0x00000000000000000d3e"}, {"type", "ZTK"}, {"input", kRecordZtk20Transfer}},
       std::nullopt,
       2},
      // Its numbers do not read: nothing is rebuilt, so no contract.
      {"native call of a record that does not read",
       "000000000001",
       {{"to", "0x00000000000000000d3e"}, {"type", "ZTK"}, {"nonce", "x"}},
       std::nullopt,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HistoryRecord record(c.id, storedRow(c.body.dump()));
    EXPECT_EQ(record.tokenContract(), c.contract);
    const DecodedTransaction decoded = record.decode(token);
    // Has to stop the test on a mismatch, because sections[1] is read below.
    ASSERT_EQ(decoded.sections.size(), c.sections);
    if (c.sections == 2) {
      EXPECT_TRUE(record.carriesCall());
      // The call names the coin it is given, with the coin's symbol on its
      // amount.
      const DecodedSection& call = decoded.sections[1];
      EXPECT_EQ(call.title, DecodedSection::Title::Ztk);
      EXPECT_EQ(call.fields[1],
                (DecodedField{DecodedField::Name::ServiceId, DecodedField::Text{"000000000123"}}));
      // The transfer of 1.5 is held in units of 18 decimals, 1.5 x 10^18 = 1500000000000000000,
      // and the symbol comes from the coin passed in.
      EXPECT_EQ(
          call.fields.back(),
          (DecodedField{DecodedField::Name::Value,
                        DecodedField::Amount{chain::BigInt("1500000000000000000"), 18, "TTK"}}));
    }
  }
}

}  // namespace
}  // namespace zw::wallet
