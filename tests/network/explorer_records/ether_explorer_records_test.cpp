#include <string>

#include <gtest/gtest.h>

#include "network/explorer_records/erc_scan_response.h"
#include "network/explorer_records/ether_scan_response.h"

namespace zw::net {
namespace {

using zw::Json;
using zw::JsonTypeError;

// One normal transaction and one token transfer in the explorer's shape
// (hand-written; every value a text, as the explorer writes them).
const Json kTxlistEntry = {
    {"blockNumber", "14000000"}, {"timeStamp", "1641000000"}, {"hash", "0xaa"},
    {"nonce", "5"},              {"blockHash", "0xbb"},       {"transactionIndex", "12"},
    {"from", "0x01"},            {"to", "0x02"},              {"value", "1000000000000000000"},
    {"gas", "21000"},            {"gasPrice", "30000000000"}, {"isError", "0"},
    {"txreceipt_status", "1"},   {"input", "0x"},             {"contractAddress", ""},
    {"cumulativeGasUsed", "900000"}, {"gasUsed", "21000"},    {"confirmations", "100"}};

const Json kTokentxEntry = {
    {"blockNumber", "14000001"}, {"timeStamp", "1641000100"}, {"hash", "0xcc"},
    {"nonce", "6"},              {"blockHash", "0xdd"},       {"from", "0x01"},
    {"contractAddress", "0xc0"}, {"to", "0x03"},              {"value", "2500"},
    {"tokenName", "Tether USD"}, {"tokenSymbol", "USDT"},     {"tokenDecimal", "6"},
    {"transactionIndex", "3"},   {"gas", "60000"},            {"gasPrice", "31000000000"},
    {"gasUsed", "50000"},        {"cumulativeGasUsed", "1000000"}, {"input", "deprecated"},
    {"confirmations", "99"}};

TEST(EtherScanResult, FullEntryRoundTripsInKeyOrder) {
  etherscan::Result tx = etherscan::Result::fromJson(kTxlistEntry);
  EXPECT_EQ(tx.toJson().dump(), kTxlistEntry.dump());
  EXPECT_EQ(tx.txreceiptStatus(), "1");
  EXPECT_EQ(tx.gasPrice(), "30000000000");
  EXPECT_EQ(tx.raw().at(etherscan::Result::kIsError), "0");

  ercscan::Result transfer = ercscan::Result::fromJson(kTokentxEntry);
  EXPECT_EQ(transfer.toJson().dump(), kTokentxEntry.dump());
  EXPECT_EQ(transfer.tokenSymbol(), "USDT");
  EXPECT_EQ(transfer.tokenDecimal(), "6");
}

TEST(EtherScanResult, EmptyEntryGettersAndNullsInJson) {
  etherscan::Result tx = etherscan::Result::fromJson(Json::object());
  EXPECT_EQ(tx.blockNumber(), "0");
  EXPECT_EQ(tx.timeStamp(), "0");
  EXPECT_EQ(tx.hash(), "0x");
  EXPECT_EQ(tx.nonce(), "0");
  EXPECT_EQ(tx.from(), "0x");
  EXPECT_EQ(tx.to(), "0x");
  EXPECT_EQ(tx.value(), "0");
  EXPECT_EQ(tx.gas(), "0");
  EXPECT_EQ(tx.gasPrice(), "0");
  EXPECT_EQ(tx.txreceiptStatus(), "0");
  EXPECT_EQ(tx.input(), "0x");
  EXPECT_EQ(tx.gasUsed(), "0");
  Json txJson = tx.toJson();
  ASSERT_EQ(txJson.size(), 18u);
  auto key = kTxlistEntry.begin();
  for (auto it = txJson.begin(); it != txJson.end(); ++it, ++key) {
    EXPECT_EQ(it.key(), key.key());
    EXPECT_TRUE(it.value().is_null()) << it.key();
  }

  ercscan::Result transfer = ercscan::Result::fromJson({{"input", nullptr}});
  EXPECT_EQ(transfer.input(), "");
  EXPECT_EQ(transfer.tokenDecimal(), "0");
  EXPECT_EQ(transfer.tokenName(), "");
  EXPECT_EQ(transfer.tokenSymbol(), "");
  EXPECT_EQ(transfer.hash(), "0x");
  Json transferJson = transfer.toJson();
  ASSERT_EQ(transferJson.size(), 19u);
  key = kTokentxEntry.begin();
  for (auto it = transferJson.begin(); it != transferJson.end(); ++it, ++key) {
    EXPECT_EQ(it.key(), key.key());
    EXPECT_TRUE(it.value().is_null()) << it.key();
  }
}

TEST(EtherScanResult, NonTextFieldFailsBothKinds) {
  const Json bad[] = {
      {{"blockNumber", 14000000}}, {{"gasUsed", 0}},       {{"value", 1e18}},
      {{"input", false}},          {{"confirmations", Json::array()}},
  };
  for (const Json& entry : bad) {
    EXPECT_THROW(etherscan::Result::fromJson(entry), JsonTypeError) << entry.dump();
    EXPECT_THROW(ercscan::Result::fromJson(entry), JsonTypeError) << entry.dump();
  }
  EXPECT_THROW(ercscan::Result::fromJson({{"tokenDecimal", 6}}), JsonTypeError);
  EXPECT_THROW(etherscan::Result::fromJson({{"isError", 0}}), JsonTypeError);
  // A key of the other kind is not read, so its type does not matter.
  EXPECT_NO_THROW(ercscan::Result::fromJson({{"isError", 0}}));
  EXPECT_THROW(etherscan::Result::fromJson("0xaa"), JsonTypeError);
}

TEST(EtherScanResponse, RepliesTable) {
  struct Case {
    Json reply;
    std::size_t entries;
    std::string json;
  };
  const Case cases[] = {
      {{{"status", "0"}, {"message", "No transactions found"}, {"result", Json::array()}}, 0,
       R"({"status":"0","message":"No transactions found","result":[]})"},
      {{{"status", "1"}, {"message", "OK"}}, 0, R"({"status":"1","message":"OK","result":[]})"},
      {{{"result", nullptr}}, 0, R"({"status":null,"message":null,"result":[]})"},
      {{{"message", "OK"}, {"result", {kTxlistEntry, Json::object()}}, {"status", "1"}}, 2,
       R"({"status":"1","message":"OK","result":[)" + kTxlistEntry.dump() + "," +
           etherscan::Result().toJson().dump() + "]}"},
  };
  for (const auto& c : cases) {
    EtherScanResponse reply = EtherScanResponse::fromJson(c.reply);
    EXPECT_EQ(reply.result().size(), c.entries) << c.reply.dump();
    EXPECT_EQ(reply.toJson().dump(), c.json);
  }
  ErcScanResponse tokens = ErcScanResponse::fromJson(
      {{"status", "1"}, {"message", "OK"}, {"result", {kTokentxEntry}}});
  ASSERT_EQ(tokens.result().size(), 1u);
  EXPECT_EQ(tokens.result()[0].tokenName(), "Tether USD");
  EXPECT_EQ(tokens.message(), "OK");
}

TEST(EtherScanResponse, ErrorRepliesFail) {
  const Json bad[] = {
      // The explorer's error replies carry a text under "result".
      {{"status", "0"}, {"message", "NOTOK"}, {"result", "Max rate limit reached"}},
      {{"status", "1"}, {"message", "OK"}, {"result", {{{"blockNumber", 1}}}}},
      {{"status", 1}, {"result", Json::array()}},
      {{"message", Json::object()}},
  };
  for (const Json& reply : bad) {
    EXPECT_THROW(EtherScanResponse::fromJson(reply), JsonTypeError) << reply.dump();
    EXPECT_THROW(ErcScanResponse::fromJson(reply), JsonTypeError) << reply.dump();
  }
  EXPECT_THROW(EtherScanResponse::fromJson(Json::array()), JsonTypeError);
}

}  // namespace
}  // namespace zw::net
