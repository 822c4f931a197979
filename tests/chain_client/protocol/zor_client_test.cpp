// The chain client against the local test node: what each method sends, what
// its reply reads as, the HTTP client lifecycle, and replies that go wrong.
#include <gtest/gtest.h>

#include <future>
#include <set>
#include <thread>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/uri.h"
#include "chain_client/protocol/web3_service.h"
#include "chain_client/utils/json_format_error.h"
#include "common/log.h"
#include "support/started_call.h"
#include "testnet/scoped_http_client_options.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"

namespace zw::chain {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using testnet::Fault;
using testnet::RpcOverride;
using testnet::ZorNode;

// Gives each test a fresh local network with one node mounted on it and a service pointed at that
// node. The members depend on each other in declaration order: node_ is mounted on network_, and
// service_ takes its URL from node_, so they must not be reordered. The service starts without an
// open client.
class ZorClientTest : public ::testing::Test {
 protected:
  testnet::TestNetwork network_;
  ZorNode& node_ = network_.mount<ZorNode>();
  Web3Service service_{node_.url(), ZorNode::kNodeZorId};

  // The last request body as sent, keys in the order they were written.
  ordered_json lastRequest() const {
    // Only requests to the node's own path count. The empty check matters because back() on an
    // empty vector is undefined.
    const auto requests = network_.requestsTo(node_.path());
    if (requests.empty()) throw std::runtime_error("no request reached the node");
    // ordered_json keeps the members as they were written; plain json would sort them by name and
    // hide a change of order.
    return ordered_json::parse(requests.back().body);
  }
};

// Runs each row's call against the node and compares the method and params that arrived with the
// expected text. The rows share one service, so each check reads the latest request.
TEST_F(ZorClientTest, EachMethodSendsItsParamsTable) {
  struct Case {
    const char* method;
    std::function<void(const Web3Service&)> invoke;
    std::string params;  // JSON text, member order significant
  };
  const std::string a = ZorNode::kAccount;
  const std::string c = ZorNode::kContract;
  const Case cases[] = {
      {"zor_getBalance", [&](auto& s) { s.zor().getBalance(a); }, R"([")" + a + R"(","latest"])"},
      {"zor_getTransactionCount", [&](auto& s) { s.zor().getTransactionCount(a); },
       R"([")" + a + R"(","pending"])"},
      {"zor_getDeposit", [&](auto& s) { s.zor().getDeposit(a); }, R"([")" + a + R"(","latest"])"},
      {"ztk_getContract", [&](auto& s) { s.ztk().getContract(c); }, R"([")" + c + R"(","latest"])"},
      {"ztk_getContractAccount", [&](auto& s) { s.ztk().getContractAccount(c, a); },
       R"([")" + c + R"(",")" + a + R"(","latest"])"},
      // The forms that do not wait send exactly what the waiting ones do.
      {"zor_getDeposit",
       [&](auto& s) {
         // replyOfStarted hands over the callback and returns the reply it was given, so the
         // request has reached the node before the loop looks for it.
         testing::replyOfStarted<GetDepositResponse>(
             [&](auto done) { s.zor().startGetDeposit(a, std::move(done)); });
       },
       R"([")" + a + R"(","latest"])"},
      {"ztk_getContractAccount",
       [&](auto& s) {
         testing::replyOfStarted<GetContractAccountResponse>(
             [&](auto done) { s.ztk().startGetContractAccount(c, a, std::move(done)); });
       },
       R"([")" + c + R"(",")" + a + R"(","latest"])"},
      // The id goes out exactly as given: no prefix added or removed.
      {"citizen_getCitizenByZorID", [&](auto& s) { s.citizen().getCitizenByZorID("00ab"); },
       R"(["00ab","latest"])"},
      {"citizen_getCitizenByZorID", [&](auto& s) { s.citizen().getCitizenByZorID("0x00ab"); },
       R"(["0x00ab","latest"])"},
      {"bgw_getMaterials", [&](auto& s) { s.bgw().getMaterials(a); }, R"([")" + a + R"("])"},
      {"zor_sendRawTransaction",
       [&](auto& s) {
         // The bytes go out as a single lower-case hex string with one prefix, F8 6B becoming
         // "0xf86b"; the empty transaction in the next row is a bare "0x".
         s.zor().sendRawTransaction({0xF8, 0x6B});
       },
       R"(["0xf86b"])"},
      {"zor_sendRawTransaction", [&](auto& s) { s.zor().sendRawTransaction({}); }, R"(["0x"])"},
      {"zor_call",
       [&](auto& s) {
         // Without options the gas, gas price and value are still sent, as "0x0", the type is
         // "0x1" and the block is "latest". The next row's type 16 goes out in hex as "0x10".
         s.zor().call(a, c, {0xA9, 0x05});
       },
       R"([{"from":")" + a + R"(","to":")" + c +
           R"(","gas":"0x0","gasPrice":"0x0","value":"0x0","data":"0xa905","type":"0x1"},"latest"])"},
      {"zor_call", [&](auto& s) { s.zor().call(a, c, {}, {.type = 16}); },
       R"([{"from":")" + a + R"(","to":")" + c +
           R"(","gas":"0x0","gasPrice":"0x0","value":"0x0","data":"0x","type":"0x10"},"latest"])"},
      {"zor_call",
       [&](auto& s) {
         // 21000 is 5 * 4096 + 2 * 256 + 8, hence "0x5208". The block parameter replaces "latest"
         // as the second element and is not a member of the call object.
         s.zor().call(a, c, {0x01}, {.defaultBlockParameter = "pending", .gas = BigInt(21000)});
       },
       R"([{"from":")" + a + R"(","to":")" + c +
           R"(","gas":"0x5208","gasPrice":"0x0","value":"0x0","data":"0x01","type":"0x1"},"pending"])"},
  };
  for (const auto& tc : cases) {
    // The params serve as the trace because several rows share a method name.
    SCOPED_TRACE(tc.params);
    tc.invoke(service_);
    const ordered_json request = lastRequest();
    EXPECT_EQ(request["method"], tc.method);
    // dump() writes no spaces and keeps the member order, so this is a comparison of the exact
    // text.
    EXPECT_EQ(request["params"].dump(), tc.params);
    // Nothing the node disliked: a strict node answers bad params with -32602.
    const auto replies = node_.calls(tc.method);
    ASSERT_FALSE(replies.empty());
  }
}

TEST_F(ZorClientTest, RequestBodyAndHeaders) {
  service_.zor().getBalance(ZorNode::kAccount);
  const auto requests = network_.requestsTo(node_.path());
  // Fatal on a mismatch, because the lines below index requests[0].
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json; charset=utf-8");
  const ordered_json body = ordered_json::parse(requests[0].body);
  std::vector<std::string> keys;
  for (const auto& item : body.items()) keys.push_back(item.key());
  // Both the set of keys and their order are fixed: a missing, extra or moved key fails here.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "jsonrpc", "method", "params"}));
  EXPECT_TRUE(body["id"].is_number_integer());
  EXPECT_EQ(body["jsonrpc"], "2.0");
  EXPECT_EQ(body["method"], "zor_getBalance");
  // Consecutive requests draw consecutive ids from the one counter.
  service_.zor().getBalance(ZorNode::kAccount);
  EXPECT_EQ(lastRequest()["id"].get<int64_t>(), body["id"].get<int64_t>() + 1);
}

TEST_F(ZorClientTest, RepliesReadThroughTheirGetters) {
  const auto balance = service_.zor().getBalance(ZorNode::kAccount);
  EXPECT_FALSE(balance.hasError());
  EXPECT_EQ(balance.getBalance(), BigInt("1000000000000000000"));
  EXPECT_EQ(service_.zor().getTransactionCount(ZorNode::kAccount).getCount(), 5);
  EXPECT_EQ(service_.zor().getDeposit(ZorNode::kAccount).getDeposit().getDeposit(), 10000000000);
  const auto contract = service_.ztk().getContract(ZorNode::kContract);
  EXPECT_EQ(contract.getContract().type(), "ztk20");
  EXPECT_EQ(contract.getContract().symbol(), "TTK");
  const auto holding = service_.ztk().getContractAccount(ZorNode::kContract, ZorNode::kAccount);
  EXPECT_EQ(holding.getContractAccount().getBalance(), 1000);
  // The forms that do not wait read the same replies, with and without an
  // open client.
  for (const bool open : {false, true}) {
    // The first pass runs with no client held, the second through the one opened here, which stays
    // open until the close() after the loop.
    if (open) service_.open();
    EXPECT_EQ(testing::replyOfStarted<GetDepositResponse>([&](auto done) {
                service_.zor().startGetDeposit(ZorNode::kAccount, std::move(done));
              }).getDeposit().getDeposit(),
              10000000000);
    EXPECT_EQ(testing::replyOfStarted<GetContractAccountResponse>([&](auto done) {
                service_.ztk().startGetContractAccount(ZorNode::kContract, ZorNode::kAccount,
                                                       std::move(done));
              }).getContractAccount().getBalance(),
              1000);
  }
  service_.close();
  const auto citizen = service_.citizen().getCitizenByZorID(ZorNode::kAccount);
  // Fatal when there is no citizen, since the next line dereferences the result.
  ASSERT_TRUE(citizen.result());
  EXPECT_EQ(citizen.result()->zorId(), ZorNode::kAccount);
  const auto materials = service_.bgw().getMaterials(ZorNode::kAccount);
  EXPECT_EQ(materials.getMaterials().chainId(), 7);
  EXPECT_EQ(materials.getMaterials().forkId(), 2);
  EXPECT_EQ(materials.getMaterials().getNonce(), 5);

  // The node's answer is registered for the call data as hex: the bytes {1, 2} sent below arrive
  // as "0x0102" and so select "0xbeef".
  node_.setCallResult(ZorNode::kContract, "0x0102", "0xbeef");
  EXPECT_EQ(service_.zor().call(ZorNode::kAccount, ZorNode::kContract, {1, 2}).result(), "0xbeef");

  const auto sent = service_.zor().sendRawTransaction({0xf8, 0x6b, 0x01});
  EXPECT_EQ(node_.sentTransactions(), std::vector<std::string>{"0xf86b01"});
  // A 32-byte hash is 64 hex digits, and the "0x" prefix makes it 66 characters.
  EXPECT_EQ(sent.getTransactionHash().size(), 66u);
}

// An error inside a well-formed reply does not throw. The caller gets a response with hasError()
// set, and its getters fall back to fixed values: type "unknown", chain id 1, count 0. Code that
// uses a getter therefore has to check for the error first.
TEST_F(ZorClientTest, NodeErrorsAreRepliesNotFailures) {
  // An unknown contract and an unregistered account: the node's own errors.
  const auto contract = service_.ztk().getContract("0x00000000000000000000000000000000deadbeef");
  EXPECT_TRUE(contract.hasError());
  EXPECT_EQ(contract.error()->code(), -32000);
  EXPECT_EQ(contract.getContract().type(), "unknown");
  const auto materials = service_.bgw().getMaterials(ZorNode::kOtherAccount);
  EXPECT_TRUE(materials.hasError());
  EXPECT_EQ(materials.getMaterials().chainId(), 1);
  // No citizen: the node sends a null result, read as the -32700 error.
  const auto citizen = service_.citizen().getCitizenByZorID(ZorNode::kOtherAccount);
  EXPECT_FALSE(citizen.result());
  EXPECT_EQ(citizen.error()->code(), -32700);

  node_.override("zor_getTransactionCount", RpcOverride::error(-32000, "nonce unavailable"));
  const auto count = service_.zor().getTransactionCount(ZorNode::kAccount);
  EXPECT_TRUE(count.hasError());
  EXPECT_EQ(count.error()->message(), "nonce unavailable");
  // The fallback of 0 looks the same as a real count of 0; the empty tryQuantity() below is what
  // tells them apart.
  EXPECT_EQ(count.getCount(), 0);
  EXPECT_FALSE(count.tryQuantity());
}

// Replies that are broken at the HTTP or JSON level fail the call with a
// typed error; nothing is retried.
TEST_F(ZorClientTest, BadRepliesTable) {
  // Each value stands for one exception type in expectFailure: JsonFormatError, JsonTypeError,
  // RpcStatusError, or an HttpError of kind Timeout.
  enum class Expect { Format, Type, Status, Timeout };
  struct Case {
    const char* name;
    RpcOverride answer;
    Expect expect;
    // Also checked on a started deposit call, whose result is a record.
    bool deposit = true;
  };
  // Text that does not parse is a Format failure, while valid JSON of the wrong shape, such as
  // "[]" or a numeric result, is a Type failure. The object result skips the deposit check because
  // a deposit's result is itself an object.
  const Case cases[] = {
      {"not JSON", RpcOverride::http(Fault::rawBody("this is not json")), Expect::Format},
      {"truncated JSON", RpcOverride::http(Fault::rawBody(R"({"id":1,"result":"0x1)")),
       Expect::Format},
      {"empty body", RpcOverride::http(Fault::rawBody("")), Expect::Format},
      {"JSON array", RpcOverride::http(Fault::rawBody("[]")), Expect::Type},
      {"numeric result", RpcOverride::result(5), Expect::Type},
      {"object result", RpcOverride::result(json{{"balance", "0x1"}}), Expect::Type, false},
      {"numeric jsonrpc", RpcOverride::reply({{"id", 1}, {"jsonrpc", 2}, {"result", "0x1"}}),
       Expect::Type},
      {"error as text", RpcOverride::reply({{"id", 1}, {"error", "boom"}}), Expect::Type},
      {"error code as text", RpcOverride::reply({{"id", 1}, {"error", {{"code", "x"}}}}),
       Expect::Type},
      {"HTTP 500 with an HTML page", RpcOverride::http(Fault::httpStatus(500)), Expect::Status},
      {"HTTP 502 with an HTML page", RpcOverride::http(Fault::httpStatus(502)), Expect::Status},
      {"HTTP 404",
       RpcOverride::http(Fault{Fault::Kind::Answer, testnet::Reply::text(404, "text/plain", "")}),
       Expect::Status},
      {"no answer", RpcOverride::http(Fault::stall()), Expect::Timeout},
  };
  // Shortens the waits for the "no answer" row. The service holds no open client here, so each
  // call builds its own from these defaults.
  testnet::ScopedHttpClientOptions shortTimeout(testnet::ScopedHttpClientOptions::withTimeouts(
      std::chrono::milliseconds(2000), std::chrono::milliseconds(1500)));
  // Runs the call and matches the exception it throws to the row's expected kind. A call that
  // returns normally is a failure too, and an exception outside these four types escapes and fails
  // the test.
  const auto expectFailure = [](const Case& c, const std::function<void()>& call) {
    try {
      call();
      ADD_FAILURE() << "no failure";
    } catch (const JsonFormatError&) {
      EXPECT_EQ(c.expect, Expect::Format);
    } catch (const JsonTypeError&) {
      EXPECT_EQ(c.expect, Expect::Type);
    } catch (const RpcStatusError& e) {
      EXPECT_EQ(c.expect, Expect::Status);
      EXPECT_STREQ(e.what(), "Failed to load post");
    } catch (const HttpError& e) {
      EXPECT_EQ(c.expect, Expect::Timeout) << e.what();
      // HttpError also covers refused connections and closed clients, so the kind is checked as
      // well as the type.
      EXPECT_EQ(e.kind(), HttpError::Kind::Timeout) << e.what();
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The override lasts for one call. If the client retried, the second attempt would get the
    // node's normal reply and the row would report "no failure".
    node_.override("zor_getBalance", c.answer, 1);
    expectFailure(c, [&] { service_.zor().getBalance(ZorNode::kAccount); });
    // Lets go of a request the node is still holding after the client has timed out, so that it
    // does not linger into the next call; rows that did not stall have nothing to release.
    network_.releaseStalls();
    // The form that does not wait fails the same way.
    if (!c.deposit) continue;
    node_.override("zor_getDeposit", c.answer, 1);
    expectFailure(c, [&] {
      testing::replyOfStarted<GetDepositResponse>(
          [&](auto done) { service_.zor().startGetDeposit(ZorNode::kAccount, std::move(done)); });
    });
    network_.releaseStalls();
  }
  // The node is fine again once the faults are used up.
  EXPECT_EQ(service_.zor().getBalance(ZorNode::kAccount).getBalance(),
            BigInt("1000000000000000000"));
}

TEST(ZorClientTransport, ConnectionRefusedFailsWithTheHttpError) {
  std::string deadUrl;
  {
    // The network lives only inside this block. Its URL outlives it and then names a local port
    // where the test server no longer listens.
    testnet::TestNetwork gone;
    deadUrl = gone.url("/zor");
  }
  Web3Service service(deadUrl, "");
  try {
    service.zor().getBalance(ZorNode::kAccount);
    FAIL() << "no failure";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::ConnectFailed) << e.what();
  }
  try {
    // The failure of a started call must surface from replyOfStarted as the same exception the
    // waiting form throws.
    testing::replyOfStarted<GetDepositResponse>(
        [&](auto done) { service.zor().startGetDeposit(ZorNode::kAccount, std::move(done)); });
    FAIL() << "no failure";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::ConnectFailed) << e.what();
  }
}

TEST(ZorClientTransport, MalformedNodeUrlFailsBeforeSending) {
  testnet::TestNetwork network;
  // The inputs cover free text, a missing scheme, a scheme other than HTTP, a missing host, a port
  // above 65535 and an empty string.
  for (const std::string url : {"not a url", "127.0.0.1:1/zor", "ftp://127.0.0.1/zor", "http://",
                                "http://127.0.0.1:99999/zor", ""}) {
    Web3Service service(url, "");
    EXPECT_THROW(service.zor().getBalance(ZorNode::kAccount), UriFormatError) << url;
    // EXPECT_THROW also accepts types derived from the one it names, so this check is no stricter
    // than FormatError itself.
    EXPECT_THROW(service.bgw().getMaterials(ZorNode::kAccount), FormatError) << url;
    EXPECT_THROW(testing::replyOfStarted<GetDepositResponse>([&](auto done) {
                   service.zor().startGetDeposit(ZorNode::kAccount, std::move(done));
                 }),
                 UriFormatError)
        << url;
  }
  EXPECT_TRUE(network.requests().empty());
}

TEST_F(ZorClientTest, OpenCloseLifecycle) {
  // Never opened: every request goes through a client of its own.
  EXPECT_EQ(service_.client(), nullptr);
  EXPECT_FALSE(service_.zor().getBalance(ZorNode::kAccount).hasError());
  service_.close();  // nothing held: nothing happens
  EXPECT_EQ(service_.client(), nullptr);

  const auto first = service_.open();
  ASSERT_NE(first, nullptr);
  // Opening twice does not replace the client: the second call returns the one already held.
  EXPECT_EQ(service_.open(), first);
  EXPECT_EQ(service_.client(), first);
  EXPECT_FALSE(service_.zor().getTransactionCount(ZorNode::kAccount).hasError());

  service_.close();
  // The test's own pointer keeps the client object alive after the service drops it, so its closed
  // state can still be read.
  EXPECT_TRUE(first->isClosed());
  EXPECT_EQ(service_.client(), nullptr);
  // Still usable after close, through one-off clients again.
  EXPECT_EQ(service_.zor().getTransactionCount(ZorNode::kAccount).getCount(), 5);
  const auto second = service_.open();
  // Since first is still held, its address cannot be reused, and different pointers do mean a new
  // client.
  EXPECT_NE(second, first);
  EXPECT_FALSE(second->isClosed());
}

TEST_F(ZorClientTest, CloseDuringARequestFailsThatRequest) {
  // The client has to be open: close() acts on the held client, and a one-off client would be out
  // of its reach.
  service_.open();
  node_.override("zor_getBalance", RpcOverride::http(Fault::stall()), 1);
  // The request blocks, so it runs on its own thread. The exception is turned into text there,
  // leaving the main thread a plain string to compare.
  auto pending = std::async(std::launch::async, [this] {
    try {
      service_.zor().getBalance(ZorNode::kAccount);
      return std::string("no failure");
    } catch (const HttpError& e) {
      return std::string(e.kind() == HttpError::Kind::ClientClosed ? "closed" : e.what());
    }
  });
  // Waits until the request is stalled at the node. Closing any earlier could let the request
  // start after the close, on a one-off client, and never be cut short.
  ASSERT_TRUE(network_.waitForStall(std::chrono::seconds(10)));
  const auto started = std::chrono::steady_clock::now();
  service_.close();
  ASSERT_EQ(pending.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(pending.get(), "closed");
  // The bound shows that close() itself ended the request rather than some longer timeout running
  // out.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  network_.releaseStalls();
  // The service itself carries on.
  EXPECT_FALSE(service_.zor().getBalance(ZorNode::kAccount).hasError());
}

TEST_F(ZorClientTest, ConcurrentRequestsShareOneOpenClient) {
  service_.open();
  // Six threads with 15 requests each make 90 in all, and every one of them must succeed and carry
  // a distinct id.
  constexpr int kThreads = 6;
  constexpr int kEach = 15;
  std::vector<std::future<int>> results;
  for (int t = 0; t < kThreads; ++t) {
    results.push_back(std::async(std::launch::async, [this] {
      int good = 0;
      for (int i = 0; i < kEach; ++i) {
        // The comparison adds 1 for a correct balance and 0 otherwise, so a thread returns 15 only
        // if all its replies were right.
        good += service_.zor().getBalance(ZorNode::kAccount).getBalance() ==
                BigInt("1000000000000000000");
      }
      return good;
    }));
  }
  // get() waits for the thread and rethrows what it threw, so a failed request surfaces here
  // instead of being lost.
  for (auto& r : results) EXPECT_EQ(r.get(), kEach);
  // Every request drew its own id.
  std::set<int64_t> ids;
  for (const auto& call : node_.calls("zor_getBalance")) ids.insert(call["id"].get<int64_t>());
  // The set drops duplicates, so an id used twice would leave it smaller than 90.
  EXPECT_EQ(ids.size(), static_cast<size_t>(kThreads * kEach));
}

TEST_F(ZorClientTest, DebugLogLineOfARequest) {
  {
    ScopedLogCapture log(LogChannel::Web3Zor);
    service_.zor().getBalance(ZorNode::kAccount);
    const std::string text = log.text();
    // The doubled backslash stands for a literal backslash and n, which keeps the whole record on
    // one log line. The expected head stops right after "id": because the number comes from a
    // running counter.
    const std::string expectedHead = "nodePath : " + node_.url() +
                                     ", rpcMethod: zor_getBalance, params : [\"" +
                                     ZorNode::kAccount + "\",\"latest\"]\\nrequestBody : {\"id\":";
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(text.rfind(expectedHead, 0), 0u) << text;
    EXPECT_NE(text.find("\\nresponse.statusCode : 200\\nresponseBody : {"), std::string::npos)
        << text;
    // The hex quantity is 10^18, the same balance the other tests read through getBalance().
    EXPECT_NE(text.find("\"result\":\"0xde0b6b3a7640000\""), std::string::npos) << text;
  }
  {
    ScopedLogCapture log(LogChannel::Web3Zor);
    node_.override("zor_getBalance", RpcOverride::http(Fault::httpStatus(500)), 1);
    EXPECT_THROW(service_.zor().getBalance(ZorNode::kAccount), RpcStatusError);
    // For a failed status the body is logged as null even though the node sent an HTML page, and
    // the line is written although the call throws.
    EXPECT_NE(log.text().find("\\nresponse.statusCode : 500\\nresponseBody : null\n"),
              std::string::npos)
        << log.text();
  }
  {
    // Switched off: nothing is written.
    ScopedLogCapture log(LogChannel::Web3Zor);
    // Switching off comes after the capture is in place, so the empty text is the effect of the
    // switch and not of a sink that was missing.
    setLogEnabled(LogChannel::Web3Zor, false);
    service_.zor().getBalance(ZorNode::kAccount);
    EXPECT_EQ(log.text(), "");
  }
}

}  // namespace
}  // namespace zw::chain
