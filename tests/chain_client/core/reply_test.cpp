// Reading JSON-RPC replies: the envelope, the fallbacks of the getters, and
// the errors for bodies that are not replies of the expected shape.
#include <gtest/gtest.h>

#include "chain_client/core/response/call_response.h"
#include "chain_client/core/response/get_balance_response.h"
#include "chain_client/core/response/get_citizen_response.h"
#include "chain_client/core/response/get_contract_account_response.h"
#include "chain_client/core/response/get_contract_response.h"
#include "chain_client/core/response/get_deposit_response.h"
#include "chain_client/core/response/get_materials_response.h"
#include "chain_client/core/response/get_transaction_count_response.h"
#include "chain_client/core/response/send_transaction_response.h"
#include "chain_client/eth/core/response/call_response.h"
#include "chain_client/eth/core/response/estimate_response.h"
#include "chain_client/eth/core/response/get_balance_response.h"
#include "chain_client/eth/core/response/get_gas_price_response.h"
#include "chain_client/eth/core/response/get_transaction_count_response.h"
#include "chain_client/eth/core/response/send_transaction_response.h"
#include "chain_client/utils/json_format_error.h"
#include "common/log.h"

namespace zw::chain {
namespace {

// The message expected when a reply carries neither a result nor an error; the rows pair it with
// -32700, the JSON-RPC code for a parse error.
const std::string kEmptyResultMessage =
    "Invalid JSON was received by the server.\n"
    "An error occurred on the server while parsing the JSON text.\n"
    "\"result\" is empty.";

// Every quantity reply class of both clients reads a body the same way; each
// row is checked through all of them.
TEST(QuantityReplies, EnvelopeAndFallbackTable) {
  struct Case {
    std::string body;
    BigInt value;                   // what the getter gives
    std::optional<BigInt> checked;  // tryQuantity()
    // Empty means that the reply must report no error; errorMessage is then not compared.
    std::optional<int64_t> errorCode;
    std::string errorMessage;
    // A missing or null id is expected as 0, while a string id is kept as a string.
    nlohmann::json id;
    // Checked for the first reply class only, right after its getter has run.
    bool logsNotHex;
  };
  // The getter and tryQuantity() part ways on malformed text: "2a" without its prefix still shows
  // as 42, but the strict reading refuses it. A null or missing result is turned into an error
  // reply, so it reads as zero without the log line that "0x" or "0xZZ" causes. An error object
  // with no code or message, or with nulls there, is still an error, with code 0 and "unknown
  // error".
  const Case cases[] = {
      {R"({"id":1,"jsonrpc":"2.0","result":"0x2a"})", 42, BigInt(42), {}, "", 1, false},
      {R"({"id":2,"jsonrpc":"2.0","result":"0xde0b6b3a7640000"})",
       BigInt("1000000000000000000"),
       BigInt("1000000000000000000"),
       {},
       "",
       2,
       false},
      // A malformed quantity is no error reply: the getter reads zero and says so.
      {R"({"id":3,"jsonrpc":"2.0","result":"0x"})", 0, std::nullopt, {}, "", 3, true},
      {R"({"id":3,"result":"2a"})", 42, std::nullopt, {}, "", 3, false},
      {R"({"id":3,"result":"0xZZ"})", 0, std::nullopt, {}, "", 3, true},
      {R"({"id":4,"jsonrpc":"2.0","result":null})", 0, std::nullopt, -32700, kEmptyResultMessage, 4,
       false},
      {R"({"id":5})", 0, std::nullopt, -32700, kEmptyResultMessage, 5, false},
      {R"({"id":6,"error":{"code":-32000,"message":"nonce too low"}})", 0, std::nullopt, -32000,
       "nonce too low", 6, false},
      {R"({"id":7,"error":{}})", 0, std::nullopt, 0, "unknown error", 7, false},
      {R"({"id":8,"error":{"code":null,"message":null}})", 0, std::nullopt, 0, "unknown error", 8,
       false},
      // A result next to an error is kept, but the getters ignore it.
      {R"({"id":9,"result":"0x2a","error":{"code":3,"message":"x"}})", 0, std::nullopt, 3, "x", 9,
       false},
      {R"({"jsonrpc":"2.0","result":"0x1"})", 1, BigInt(1), {}, "", 0, false},
      {R"({"id":null,"result":"0x1"})", 1, BigInt(1), {}, "", 0, false},
      {R"({"id":"abc","result":"0x1"})", 1, BigInt(1), {}, "", "abc", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Generic, because the reply classes are distinct types that offer the same accessors. The
    // getter's name differs between them, so its value is passed in. A failed ASSERT returns from
    // this lambda only, and the remaining classes of the row are still checked.
    auto check = [&](const auto& reply, const BigInt& got) {
      EXPECT_EQ(got, c.value);
      EXPECT_EQ(reply.tryQuantity(), c.checked);
      EXPECT_EQ(reply.jsonrpc(), "2.0");
      EXPECT_EQ(reply.id(), c.id);
      EXPECT_EQ(reply.hasError(), c.errorCode.has_value());
      if (c.errorCode) {
        ASSERT_TRUE(reply.error());
        EXPECT_EQ(reply.error()->code(), *c.errorCode);
        EXPECT_EQ(reply.error()->message(), c.errorMessage);
      }
    };
    // Opened before the first getter runs, since that is what writes the message, and anew for
    // each row so that no earlier message counts.
    ScopedLogCapture log(LogChannel::Web3Zor);
    {
      auto r = GetBalanceResponse::fromJsonString(c.body);
      check(r, r.getBalance());
    }
    // Has to stay ahead of the next reply: the getters below read the same text, and a message
    // from one of them could hide that this one kept silent.
    EXPECT_EQ(log.contains("It is not hex decimal."), c.logsNotHex);
    auto r2 = GetTransactionCountResponse::fromJsonString(c.body);
    check(r2, r2.getCount());
    auto r3 = eth::GetBalanceResponse::fromJsonString(c.body);
    check(r3, r3.getBalance());
    auto r4 = eth::GetTransactionCountResponse::fromJsonString(c.body);
    check(r4, r4.getCount());
    auto r5 = eth::GetGasPriceResponse::fromJsonString(c.body);
    check(r5, r5.getGasPrice());
    auto r6 = eth::EstimateResponse::fromJsonString(c.body);
    check(r6, r6.getGas());
  }
}

TEST(TextReplies, ResultOrHexPrefixTable) {
  struct Case {
    std::string body;
    std::string text;
    bool hasError;
  };
  // An empty string is a result and comes back as it is, whereas null makes an error reply whose
  // getters give "0x". In the last row the error wins over the "0xabc" beside it, so a caller that
  // looks only at the text cannot take a failed send for a hash.
  const Case cases[] = {
      {R"({"id":1,"result":"0xabc123"})", "0xabc123", false},
      {R"({"id":1,"result":""})", "", false},
      {R"({"id":1,"result":null})", "0x", true},
      {R"({"id":1,"error":{"code":-32000,"message":"execution reverted"}})", "0x", true},
      {R"({"id":1,"result":"0xabc","error":{"code":1}})", "0x", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    EXPECT_EQ(SendTransactionResponse::fromJsonString(c.body).getTransactionHash(), c.text);
    EXPECT_EQ(eth::SendTransactionResponse::fromJsonString(c.body).getTransactionHash(), c.text);
    EXPECT_EQ(eth::CallResponse::fromJsonString(c.body).getData(), c.text);
    const auto zorCall = CallResponse::fromJsonString(c.body);
    EXPECT_EQ(zorCall.hasError(), c.hasError);
  }
  // The chain's call reply has no getter: callers read the result itself.
  EXPECT_EQ(CallResponse::fromJsonString(R"({"result":"0x01"})").result(), "0x01");
  // A null result stays an empty optional here, where the getters of the other classes would give
  // "0x".
  EXPECT_FALSE(CallResponse::fromJsonString(R"({"result":null})").result());
}

TEST(RecordReplies, ErrorRepliesGiveRecordsOfDefaults) {
  const std::string error = R"({"id":1,"error":{"code":-32000,"message":"busy"}})";
  // The result differs from the defaults wherever it is compared (chainId 9 against 1, balance
  // "0x5" against "0x", type "ztk21" against "unknown"), so a getter that read it despite the
  // error would show. One object serves the four record classes, as each skips members it does not
  // know.
  const std::string both =
      R"({"id":1,"result":{"chainId":9,"balance":"0x5","type":"ztk21"},"error":{"code":1}})";
  for (const std::string& body : {error, both}) {
    SCOPED_TRACE(body);
    const auto materials = GetMaterialsResponse::fromJsonString(body);
    EXPECT_TRUE(materials.hasError());
    EXPECT_EQ(materials.getMaterials().chainId(), 1);
    EXPECT_EQ(materials.getMaterials().forkId(), 0);
    EXPECT_EQ(materials.getMaterials().nodeId(), "0x");
    EXPECT_EQ(materials.getMaterials().nonce(), "0");
    EXPECT_EQ(materials.getMaterials().getNonce(), 0);
    EXPECT_EQ(GetDepositResponse::fromJsonString(body).getDeposit().balance(), "0x");
    EXPECT_EQ(GetContractResponse::fromJsonString(body).getContract().type(), "unknown");
    EXPECT_EQ(GetContractAccountResponse::fromJsonString(body).getContractAccount().balance(),
              "0x");
  }
}

TEST(RecordReplies, ResultsAreReadIntoTheirRecords) {
  // The nonce stays text in the record and is converted by getNonce: "0x11" is 16 + 1 = 17.
  const auto materials = GetMaterialsResponse::fromJsonString(
      R"({"id":1,"result":{"chainId":7,"forkId":2,"nodeId":"0xabc","nonce":"0x11"}})");
  EXPECT_FALSE(materials.hasError());
  EXPECT_EQ(materials.getMaterials().chainId(), 7);
  EXPECT_EQ(materials.getMaterials().getNonce(), 17);

  const auto deposit = GetDepositResponse::fromJsonString(
      R"({"id":1,"result":{"account":"0xa","balance":"0x64","deposit":"0x1"}})");
  EXPECT_EQ(deposit.getDeposit().getBalance(), 100);
  EXPECT_EQ(deposit.getDeposit().getDeposit(), 1);

  // The citizen reply has no getter; a missing citizen reads as an error reply.
  const auto citizen =
      GetCitizenResponse::fromJsonString(R"({"id":1,"result":{"zorId":"0x01","role":"0x2"}})");
  // ASSERT rather than EXPECT, because the next line dereferences the optional.
  ASSERT_TRUE(citizen.result());
  EXPECT_EQ(citizen.result()->role(), "0x2");
  // The body has no error member; the reply makes up the -32700 error itself, so callers can test
  // for an absent citizen as they test for any failure.
  const auto none = GetCitizenResponse::fromJsonString(R"({"id":1,"result":null})");
  EXPECT_FALSE(none.result());
  EXPECT_EQ(none.error()->code(), -32700);
}

// Bodies that are not replies of the expected shape fail; the table names the
// reply class through a reader so one row can target text or record replies.
TEST(Replies, MalformedBodiesFailWithTypedErrorsTable) {
  // Format is for text that is not JSON at all, Type for valid JSON of the wrong shape.
  enum class Expect { Format, Type };
  using Reader = std::function<void(const std::string&)>;
  // Parsing alone must raise the error, as no getter is called on the replies.
  const Reader text = [](const std::string& b) { GetBalanceResponse::fromJsonString(b); };
  const Reader ethText = [](const std::string& b) { eth::CallResponse::fromJsonString(b); };
  const Reader record = [](const std::string& b) { GetDepositResponse::fromJsonString(b); };
  const Reader materials = [](const std::string& b) { GetMaterialsResponse::fromJsonString(b); };
  struct Case {
    std::string body;
    Reader read;
    Expect expect;
  };
  // A web server's HTML page or a body cut off before its last brace is a format error. A bare
  // null, string or array parses, so it fails by type. Values are not converted to fit: the code
  // "-32000" stays a string and 1.5 is no integer. The result "0x1" suits a text reply but fails
  // for a record, which needs an object.
  const Case cases[] = {
      {"", text, Expect::Format},
      {"not json", text, Expect::Format},
      {"<html><body>502 Bad Gateway</body></html>", text, Expect::Format},
      {R"({"id":1,"result":"0x1")", text, Expect::Format},
      {"[1,2]", text, Expect::Type},
      {"\"0x1\"", text, Expect::Type},
      {"null", text, Expect::Type},
      {R"({"id":1,"result":5})", text, Expect::Type},
      {R"({"id":1,"result":5})", ethText, Expect::Type},
      {R"({"id":1,"result":{"a":1}})", text, Expect::Type},
      {R"({"id":1,"result":"0x1","jsonrpc":2})", text, Expect::Type},
      {R"({"id":1,"error":"boom"})", text, Expect::Type},
      {R"({"id":1,"error":{"code":"-32000"}})", text, Expect::Type},
      {R"({"id":1,"error":{"code":1.5}})", text, Expect::Type},
      {R"({"id":1,"error":{"code":1,"message":5}})", text, Expect::Type},
      {R"({"id":1,"result":"0x1"})", record, Expect::Type},
      {R"({"id":1,"result":[]})", record, Expect::Type},
      {R"({"id":1,"result":{"balance":100}})", record, Expect::Type},
      {R"({"id":1,"result":{"chainId":"1"}})", materials, Expect::Type},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // EXPECT_THROW also fails when an unrelated exception type arrives, so a row catches the two
    // errors being mixed up, not just a missing throw.
    if (c.expect == Expect::Format) {
      EXPECT_THROW(c.read(c.body), JsonFormatError);
    } else {
      EXPECT_THROW(c.read(c.body), JsonTypeError);
    }
  }
}

TEST(Replies, ToJsonCarriesTheErrorRecordAsText) {
  const auto error = GetBalanceResponse::fromJsonString(
      R"({"id":3,"jsonrpc":"2.0","error":{"message":"m","code":-1}})");
  // The error becomes a string holding JSON, hence the escaped quotes, and a reader of this output
  // has to parse it a second time. Code comes before message although the input had them the other
  // way round, so the text does not depend on the node's member order.
  EXPECT_EQ(error.toJson().dump(),
            R"({"id":3,"jsonrpc":"2.0","result":null,"error":"{\"code\":-1,\"message\":\"m\"}"})");

  const auto deposit = GetDepositResponse::fromJsonString(
      R"({"id":"x","result":{"deposit":"0x1","balance":"0x2","account":"0xa"}})");
  // Unlike the error, a record stays a nested object. Its members come out in the record's own
  // order, not the input's, and the jsonrpc version that the body lacked is filled in as "2.0".
  EXPECT_EQ(
      deposit.toJson().dump(),
      R"({"id":"x","jsonrpc":"2.0","result":{"account":"0xa","balance":"0x2","deposit":"0x1"},"error":null})");
}

}  // namespace
}  // namespace zw::chain
