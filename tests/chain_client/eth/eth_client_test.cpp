// What the Ethereum client sends, checked on a recording endpoint; what the
// methods do against a real node is covered by the ganache suite.
#include <gtest/gtest.h>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/http/uri.h"
#include "common/log.h"
#include "support/started_call.h"
#include "testnet/json_rpc_endpoint.h"
#include "testnet/test_network.h"

namespace zw::chain::eth {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// The fixture mounts an endpoint at /eth that gives canned replies, and points a Web3Service at
// its URL. A test calls a client method, then either parses the newest request body the network
// recorded or reads the typed reply. Failures come from overriding one method's reply just before
// the call. Each test builds its own fixture, so recorded requests and overrides do not carry
// over.
class EthClientTest : public ::testing::Test {
 protected:
  EthClientTest() {
    for (const char* m : {"eth_getBalance", "eth_getTransactionCount", "eth_gasPrice",
                          "eth_estimateGas", "eth_sendRawTransaction"}) {
      // 0x5208 is 21000 (5*4096 + 2*256 + 8). One reply serves both the methods read as numbers
      // and eth_sendRawTransaction, whose getter returns the text as it is.
      endpoint_.method(m, [](const json&) { return "0x5208"; });
    }
    endpoint_.method("eth_call", [](const json&) { return "0x0000"; });
  }

  // ordered_json keeps the keys in the order they were sent, which the text comparison of params
  // relies on. At least one request must have been recorded, since back() on an empty list is
  // undefined.
  ordered_json lastRequest() const {
    return ordered_json::parse(network_.requestsTo("/eth").back().body);
  }

  // Members are initialized in this order: the endpoint is mounted on the network, and the service
  // needs the endpoint's URL. Destruction runs in reverse, so the service goes before the network
  // it talks to.
  testnet::TestNetwork network_;
  testnet::JsonRpcEndpoint& endpoint_ = network_.mount<testnet::JsonRpcEndpoint>("/eth");
  Web3Service service_{endpoint_.url()};
};

TEST_F(EthClientTest, EachMethodSendsItsParamsTable) {
  const std::string from = "0x90f8bf6a479f320ead074411a4b0e7944ea8c9c1";
  const std::string to = "0xffcf8fdee72ac11b5c542428b35eef5769c409f0";
  struct Case {
    const char* method;
    std::function<void(const EthAPI&)> invoke;
    std::string params;
  };
  // The balance is asked at "latest" but the transaction count at "pending", which also counts
  // transactions not mined yet, so the count can serve as the next nonce.
  const Case cases[] = {
      {"eth_getBalance", [&](auto& e) { e.getBalance(from); }, R"([")" + from + R"(","latest"])"},
      {"eth_getTransactionCount", [&](auto& e) { e.getTransactionCount(from); },
       R"([")" + from + R"(","pending"])"},
      {"eth_gasPrice", [&](auto& e) { e.gasPrice(); }, "[]"},
      {"eth_estimateGas",
       [&](auto& e) {
         // The arguments run to, data, from, while the JSON object is written to, from, data.
         // eth_call below puts from first in both.
         e.estimateGas(to, {0xA9, 0x05}, from);
       },
       R"([{"to":")" + to + R"(","from":")" + from + R"(","data":"0xa905"},"latest"])"},
      {"eth_estimateGas", [&](auto& e) { e.estimateGas(to, {}, from); },
       R"([{"to":")" + to + R"(","from":")" + from + R"(","data":"0x"},"latest"])"},
      {"eth_call", [&](auto& e) { e.call(from, to); },
       R"([{"from":")" + from + R"(","to":")" + to + R"(","data":"0x"},"latest"])"},
      {"eth_call",
       [&](auto& e) {
         // A fourth argument replaces the block tag, which is "latest" when left out.
         e.call(from, to, Bytes{0x31, 0x3c, 0xe5, 0x67}, "0x10");
       },
       R"([{"from":")" + from + R"(","to":")" + to + R"(","data":"0x313ce567"},"0x10"])"},
      {"eth_sendRawTransaction",
       [&](auto& e) {
         e.sendRawTransaction({0xF8, 0x6B});
       },
       R"(["0xf86b"])"},
      {"eth_sendRawTransaction", [&](auto& e) { e.sendRawTransaction({}); }, R"(["0x"])"},
      // The forms that do not wait send exactly what the waiting ones do.
      {"eth_getBalance",
       [&](auto& e) {
         // lastRequest() runs as soon as invoke returns, so the started request must have been
         // sent by then.
         testing::replyOfStarted<GetBalanceResponse>(
             [&](auto done) { e.startGetBalance(from, std::move(done)); });
       },
       R"([")" + from + R"(","latest"])"},
      {"eth_call",
       [&](auto& e) {
         testing::replyOfStarted<CallResponse>(
             [&](auto done) { e.startCall(from, to, Bytes{0x31, 0x3c, 0xe5, 0x67}, std::move(done)); });
       },
       R"([{"from":")" + from + R"(","to":")" + to + R"(","data":"0x313ce567"},"latest"])"},
  };
  for (const auto& c : cases) {
    // Traced by params because several cases share a method name.
    SCOPED_TRACE(c.params);
    c.invoke(service_.eth());
    const ordered_json request = lastRequest();
    EXPECT_EQ(request["method"], c.method);
    // dump() writes compact JSON, so a changed key order fails here as well as a changed value.
    EXPECT_EQ(request["params"].dump(), c.params);
    EXPECT_EQ(request["jsonrpc"], "2.0");
  }
}

TEST_F(EthClientTest, RepliesReadThroughTheirGetters) {
  const auto& eth = service_.eth();
  EXPECT_EQ(eth.getBalance("0x01").getBalance(), 21000);
  EXPECT_EQ(eth.getTransactionCount("0x01").getCount(), 21000);
  EXPECT_EQ(eth.gasPrice().getGasPrice(), 21000);
  EXPECT_EQ(eth.estimateGas("0x01", {}, "0x02").getGas(), 21000);
  // Call data stays text: read as a number, "0x0000" would lose its zeros.
  EXPECT_EQ(eth.call("0x01", "0x02").getData(), "0x0000");
  EXPECT_EQ(eth.sendRawTransaction({1}).getTransactionHash(), "0x5208");

  endpoint_.override("eth_call", testnet::RpcOverride::error(3, "execution reverted"), 1);
  const auto call = eth.call("0x01", "0x02");
  EXPECT_TRUE(call.hasError());
  // "0x" is also what a successful call without return data gives, so only hasError() tells the
  // two apart.
  EXPECT_EQ(call.getData(), "0x");
  endpoint_.override("eth_estimateGas", testnet::RpcOverride::error(-32000, "out of gas"), 1);
  const auto estimate = eth.estimateGas("0x01", {}, "0x02");
  EXPECT_TRUE(estimate.hasError());
  EXPECT_EQ(estimate.getGas(), 0);
  // getGas() turns the failure into 0, while tryQuantity() stays empty.
  EXPECT_FALSE(estimate.tryQuantity());
}

TEST_F(EthClientTest, WritesToItsOwnDebugLog) {
  ScopedLogCapture chainLog(LogChannel::Web3Zor);
  ScopedLogCapture ethLog(LogChannel::Web3Eth);
  service_.eth().gasPrice();
  // The doubled backslash matches a backslash followed by the letter n in the log, not a real line
  // break.
  EXPECT_TRUE(ethLog.contains("nodePath : " + endpoint_.url() +
                              ", rpcMethod: eth_gasPrice, params : []\\nrequestBody : {\"id\":"))
      << ethLog.text();
  EXPECT_TRUE(ethLog.contains("\\nresponse.statusCode : 200\\nresponseBody : "));
  EXPECT_FALSE(chainLog.contains("eth_gasPrice"));
}

TEST_F(EthClientTest, LifecycleAndFailures) {
  // Constructing the service opens no client; open() creates it and returns the same one when
  // called again.
  EXPECT_EQ(service_.client(), nullptr);
  const auto client = service_.open();
  EXPECT_EQ(service_.open(), client);
  EXPECT_EQ(service_.eth().gasPrice().getGasPrice(), 21000);
  service_.close();
  EXPECT_TRUE(client->isClosed());
  // After close(), the next call works without an explicit open(), although the client held above
  // stays closed.
  EXPECT_EQ(service_.eth().gasPrice().getGasPrice(), 21000);

  endpoint_.override("eth_gasPrice", testnet::RpcOverride::http(testnet::Fault::httpStatus(500)),
                     1);
  // An HTTP error status is thrown, unlike a JSON-RPC error, which comes back inside the reply.
  EXPECT_THROW(service_.eth().gasPrice(), RpcStatusError);

  // The colon after the scheme is missing. The constructor accepts that, and the error appears at
  // the first call.
  Web3Service malformed("http//127.0.0.1/eth");
  EXPECT_THROW(malformed.eth().gasPrice(), UriFormatError);
}

}  // namespace
}  // namespace zw::chain::eth
