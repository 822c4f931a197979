/*
 * Runs the explorer client against local test servers and checks both what it collects and what it
 * asks for. For "ZOR" one page of the wallet's transactions is enough; for "ZTK" a page of
 * transfers is read and each transfer's transaction is then fetched by hash. Both walks go from
 * newest to oldest and stop at latestHash, the newest transaction the caller already holds. The
 * result carries the transactions with the number of requests made, and may name skipped pages.
 * Servers record requests and can be told to fail, so most tests list data, perhaps inject a
 * fault, call the client and then count.
 */
#include "network/explorer/zor_scan_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "common/log.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "network/explorer/not_support_exception.h"
#include "network/explorer/parameter_exception.h"
#include "network/explorer/zor_scan_api_bridge_response.h"
#include "network/initialize/user_agent.h"
#include "support/services_fixture.h"
#include "testnet/test_network.h"
#include "testnet/zor_explorer.h"

namespace zw::net {
namespace {

using testnet::Fault;
using testnet::TestNetwork;
using testnet::ZorExplorer;
using zw::Json;

constexpr const char* kWallet = "0x0001000000000001a2b3";
constexpr const char* kContract = "0x000000000000000000000000000000000000c0de";

std::string hashOf(int n) {
  // The longest result is "0x", eight digits and the closing zero, 11 characters, so 16 are
  // enough. The number is written in hex: 10 gives 0x000a and 150 gives 0x0096.
  char text[16];
  std::snprintf(text, sizeof text, "0x%04x", n);
  return text;
}

// A main-chain transaction as the explorer lists it.
nlohmann::json tx(int n) {
  // Every field that varies follows from n, so a transaction can be recognised by its hash and
  // built again for comparison. Block number and value are strings here, while status and index
  // are numbers.
  return {{"blockNumber", std::to_string(1000 + n)}, {"blockHash", "0xb" + std::to_string(n)},
          {"transactionIndex", 0}, {"hash", hashOf(n)}, {"from", kWallet},
          {"to", "0x0001000000000009ffff"}, {"value", std::to_string(n)}, {"status", 1},
          {"timestamp", "2021-05-03 15:04:05.000000"}};
}

// A ZTK20 transfer and the hash of the transaction that carries it.
nlohmann::json transfer(int n) {
  // txHash equals the hash of tx(n), which is the link the client follows from a transfer to its
  // transaction.
  return {{"ztkType", "ZTK20"}, {"ztkMethod", 2}, {"txHash", hashOf(n)}, {"contract", kContract},
          {"from", kWallet}, {"status", 1}, {"amount", "1.5"}, {"to", "0x0b"}};
}

// Walks the client over a test explorer serving the test network's channel;
// the main network's channel points at a second, empty explorer.
class ZorScanClientTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    // The servers' origins are known once the members exist, so they are put into the
    // configuration here, before a test makes its first call.
    configure({{"zorExplorer",
                {{"Network.MAIN_NET", mainNet_.origin()}, {"Network.TEST_NET", testNet_.origin()}}}});
  }

  // Transactions 1..count of the wallet, 1 the oldest.
  void listTransactions(int count) {
    // Added from oldest to newest; the explorer lists the last one added first, and the expected
    // orders below depend on that.
    for (int n = 1; n <= count; ++n) explorer_.addTransaction(kWallet, tx(n));
  }
  // Transfers 1..count of the wallet on the contract, each with its transaction.
  void listTransfers(int count) {
    for (int n = 1; n <= count; ++n) {
      // The transaction is stored for lookup by hash, because the client fetches it separately
      // from the transfer.
      explorer_.putTransaction(hashOf(n), tx(n));
      explorer_.addTransfer(kContract, kWallet, transfer(n));
    }
  }
  std::vector<std::string> hashesOf(const Json& result) {
    std::vector<std::string> hashes;
    // Keeps the order of the result, so comparisons also check that newest comes first.
    for (const auto& tx : result["txs"]) hashes.push_back(tx["hash"]);
    return hashes;
  }

  TestNetwork testNet_;
  TestNetwork mainNet_;
  // Refers to an explorer mounted on testNet_, which therefore has to be declared before it.
  ZorExplorer& explorer_ = testNet_.mount<ZorExplorer>();
  ZorScanClient client_;
};

TEST_F(ZorScanClientTest, RequestsThatDoNotFitFailBeforeAnyRequest) {
  struct Case {
    ClientRequest request;
    std::string failure;
  };
  const std::string zorWithContract = ParameterException::zorWithZtkAddress().toString();
  const std::string ztkWithout = ParameterException::ztkWithoutZtkAddress().toString();
  const std::string notSupported = NotSupportException().toString();
  // A contract of one space counts as given, so it is refused for ZOR, while an empty one counts
  // as missing and is refused for ZTK. The type is compared with its case, so "zor" is
  // unsupported. An unknown type is reported as such even when a contract is given.
  const Case cases[] = {
      {ClientRequest(std::nullopt, kWallet, "ZOR", kContract), zorWithContract},
      {ClientRequest(std::nullopt, kWallet, "ZOR", " "), zorWithContract},
      {ClientRequest(std::nullopt, kWallet, "ZTK"), ztkWithout},
      {ClientRequest(std::nullopt, kWallet, "ZTK", ""), ztkWithout},
      {ClientRequest(std::nullopt, kWallet, "zor"), notSupported},
      {ClientRequest(std::nullopt, kWallet, "ETH", kContract), notSupported},
      {ClientRequest(std::nullopt, kWallet, ""), notSupported},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.toJson().dump());
    // A new capture for each case, so a text logged by an earlier one cannot satisfy the check.
    ScopedLogCapture log(LogChannel::Main);
    try {
      apiHandle(c.request, true);
      ADD_FAILURE() << "accepted";
    } catch (const ParameterException& e) {
      EXPECT_EQ(e.toString(), c.failure);
    } catch (const NotSupportException& e) {
      EXPECT_EQ(e.toString(), c.failure);
    }
    EXPECT_TRUE(log.contains(c.failure));
  }
  // The check of the request comes before any traffic, on either network.
  EXPECT_TRUE(testNet_.requests().empty());
  EXPECT_TRUE(mainNet_.requests().empty());
}

TEST_F(ZorScanClientTest, ZorWithAnEmptyContractIsAccepted) {
  listTransactions(2);
  // For ZOR an empty contract and an absent one mean the same.
  for (const ClientRequest& request : {ClientRequest(std::nullopt, kWallet, "ZOR", ""),
                                       ClientRequest(std::nullopt, kWallet, "ZOR")}) {
    EXPECT_EQ(ZorScanApiBridgeResponse::fromJson(client_.apiHandle(request, true)).count(), 2);
  }
}

TEST_F(ZorScanClientTest, OwnTransactionsStopAtTheNewestStoredOne) {
  // 150 entries are more than one page of 100, which makes a request for a second page possible
  // and therefore testable.
  listTransactions(150);
  struct Case {
    std::optional<std::string> latestHash;
    std::vector<std::string> collected;  // newest first
  };
  std::vector<std::string> firstPage;
  // The first page holds 150 down to 51, exactly 100 hashes.
  for (int n = 150; n > 50; --n) firstPage.push_back(hashOf(n));
  const Case cases[] = {
      // Nothing stored: the whole first page and no further page.
      {std::nullopt, firstPage},
      // The third entry is the stored one.
      {hashOf(148), {hashOf(150), hashOf(149)}},
      {hashOf(150), {}},
      // Stored but beyond the first page: the first page is all there is.
      {hashOf(10), firstPage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.latestHash.value_or("none"));
    // Forgets the requests of the case before, so that the count of one below belongs to this
    // call.
    testNet_.clearRequests();
    Json result = client_.apiHandle(ClientRequest(c.latestHash, kWallet, "ZOR"), true);
    EXPECT_EQ(hashesOf(result), c.collected);
    EXPECT_EQ(result["count"], c.collected.size());
    EXPECT_EQ(result["request_count"], 1);
    auto requests = testNet_.requestsTo("/main/txs");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query.find("page")->second, "1");
    EXPECT_EQ(requests[0].query.find("size")->second, "100");
    EXPECT_EQ(requests[0].query.find("address")->second, kWallet);
  }
  EXPECT_TRUE(mainNet_.requests().empty());
}

TEST_F(ZorScanClientTest, CollectedTransactionsAreInTheirStoredForm) {
  listTransactions(1);
  Json result = client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), true);
  ASSERT_EQ(result["txs"].size(), 1u);
  // An entry is not passed on as the explorer sent it: it is read and written again, so its fields
  // have the form the wallet stores.
  EXPECT_EQ(result["txs"][0], MainTxContent::fromJson(tx(1)).toJson());
  std::string order;
  // Iteration follows the order in which the keys were written, so this fixes the layout of the
  // result as well as its content.
  for (auto it = result.begin(); it != result.end(); ++it) order += it.key() + ",";
  EXPECT_EQ(order, "count,working_time,request_count,txs,");
}

TEST_F(ZorScanClientTest, APageThatFailsIsSkippedButCounted) {
  listTransactions(3);
  for (int status : {500, 404, 503}) {
    SCOPED_TRACE(status);
    // The fault applies to one request. The call after the loop therefore gets a real page, and
    // there the key for skipped pages must be absent rather than 0.
    testNet_.injectFault("/main/txs", Fault::httpStatus(status), 1);
    Json result = client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), true);
    EXPECT_EQ(result["count"], 0);
    EXPECT_EQ(result["request_count"], 1);
    EXPECT_EQ(result["txs"], Json::array());
    // Named, so that an empty list is not taken for an empty history.
    EXPECT_EQ(result[ZorScanApiBridgeResponse::kSkippedPages], 1);
  }
  EXPECT_FALSE(client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), true)
                   .contains(ZorScanApiBridgeResponse::kSkippedPages))
      << "a page given";
}

TEST_F(ZorScanClientTest, AReplyThatDoesNotReadEndsTheCallAndIsLogged) {
  listTransactions(1);
  struct Case {
    std::string body;
    bool isJson;
  };
  // Text that is not JSON must end in a parse error, and JSON of the wrong shape in a type error;
  // isJson says which one is expected. In the second body the first entry is good and the second
  // is not, and still nothing is returned.
  const Case cases[] = {
      {"<html>maintenance</html>", false},
      {R"({"content": [{"hash": "0x01"}, {"hash": "0x02", "status": "1"}]})", true},
      {R"({"content": {"hash": "0x01"}})", true},
      {R"({"totalPages": "1", "content": []})", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    testNet_.injectFault("/main/txs", Fault::rawBody(c.body), 1);
    ScopedLogCapture log(LogChannel::Main);
    std::string failure;
    try {
      client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), true);
      ADD_FAILURE() << "accepted";
    } catch (const zw::JsonTypeError& e) {
      EXPECT_TRUE(c.isJson) << e.what();
      failure = e.what();
    } catch (const nlohmann::json::parse_error& e) {
      EXPECT_FALSE(c.isJson) << e.what();
      failure = e.what();
    }
    // The error reaches the caller and its text also stands in the log.
    EXPECT_TRUE(log.contains(failure)) << log.text();
  }
  // One request for each case, so a reply that cannot be read is not asked for again.
  EXPECT_EQ(testNet_.requestsTo("/main/txs").size(), std::size(cases));
}

TEST_F(ZorScanClientTest, TokenTransfersStopAtTheNewestStoredOne) {
  listTransfers(5);
  // Transfers are listed newest first: 5, 4, 3, 2, 1; the fourth is 2.
  Json result = client_.apiHandle(ClientRequest(hashOf(2), kWallet, "ZTK", kContract), true);
  EXPECT_EQ(result["request_count"], 4);  // one page and three transactions
  EXPECT_EQ(result["count"], 3);
  EXPECT_EQ(hashesOf(result), (std::vector<std::string>{hashOf(5), hashOf(4), hashOf(3)}));
  EXPECT_EQ(result["txs"][0], MainTxContent::fromJson(tx(5)).toJson());

  auto pages = testNet_.requestsTo(std::string("/ztk-20/") + kContract + "/txs");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].query.find("zorId")->second, kWallet);
  EXPECT_EQ(pages[0].query.find("page")->second, "1");
  // The walk compares the hash held by the transfer itself, so it stops before looking up the
  // stored transaction or the older one behind it.
  EXPECT_EQ(testNet_.requestsTo("/main/txs/" + hashOf(2)).size(), 0u);
  EXPECT_EQ(testNet_.requestsTo("/main/txs/" + hashOf(1)).size(), 0u);

  testNet_.clearRequests();
  result = client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZTK", kContract), true);
  // Without a stored hash the walk covers all five: one page and five transactions.
  EXPECT_EQ(result["request_count"], 6);
  EXPECT_EQ(result["count"], 5);
}

TEST_F(ZorScanClientTest, ATransferWhoseTransactionFailsIsSkipped) {
  listTransfers(3);
  // A transfer without a hash of its own is looked up as "0x", which the
  // explorer does not know.
  explorer_.addTransfer(kContract, kWallet, {{"ztkType", "ZTK20"}, {"amount", "1"}});
  // One the explorer does not know is left out for good. One it failed to
  // give ends the walk, marked as not whole, so that all is asked again.
  {
    // The list is now the transfer without a hash, then 3, 2 and 1.
    testNet_.injectFault("/main/txs/" + hashOf(2), Fault::httpStatus(404));
    const Json result =
        client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZTK", kContract), true);
    EXPECT_EQ(hashesOf(result), (std::vector<std::string>{hashOf(3), hashOf(1)}));
    // The page, then "0x", 3, 2 and 1: a lookup that finds nothing still counts as a request.
    EXPECT_EQ(result["request_count"], 5);
    EXPECT_EQ(testNet_.requestsTo("/main/txs/0x").size(), 1u);
    EXPECT_FALSE(result.contains(ZorScanApiBridgeResponse::kSkippedPages));
  }
  {
    testNet_.injectFault("/main/txs/" + hashOf(2), Fault::httpStatus(500));
    const Json result =
        client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZTK", kContract), true);
    // Transaction 1 could have been fetched but must be missing. If it were returned, the caller
    // might take the gap at 2 for complete history and stop there next time.
    EXPECT_EQ(hashesOf(result), std::vector<std::string>{hashOf(3)});
    // The page, then "0x", 3 and the failing 2.
    EXPECT_EQ(result["request_count"], 4) << "nothing asked after it";
    EXPECT_EQ(result[ZorScanApiBridgeResponse::kSkippedPages], 1);
  }

  // The faults on the single transaction are removed, so that the page is the one thing that
  // fails. Without a page there are no hashes to look up, hence a single request.
  testNet_.clearFaults();
  testNet_.injectFault(std::string("/ztk-20/") + kContract + "/txs", Fault::httpStatus(500), 1);
  const Json result =
      client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZTK", kContract), true);
  EXPECT_EQ(result["count"], 0);
  EXPECT_EQ(result["request_count"], 1);
}

TEST_F(ZorScanClientTest, EveryRequestCarriesTheJsonTypeAndTheUserAgent) {
  listTransfers(1);
  client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZTK", kContract), true);
  const auto requests = testNet_.requests();
  // One transfer means a page and one transaction, so both kinds of request are checked for their
  // headers.
  ASSERT_EQ(requests.size(), 2u);
  const std::string userAgent = getUserAgent();
  for (const auto& request : requests) {
    SCOPED_TRACE(request.path);
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.header("User-Agent"), userAgent);
    EXPECT_EQ(request.method, "GET");
  }
}

TEST_F(ZorScanClientTest, TheChannelPicksTheNetworksExplorer) {
  listTransactions(1);
  // The main network gets an explorer for this test, with the same wallet but another transaction,
  // so the hash alone tells which server answered. The flag true selects the test network and
  // false the main one.
  ZorExplorer& mainExplorer = mainNet_.mount<ZorExplorer>();
  mainExplorer.addTransaction(kWallet, tx(7));
  EXPECT_EQ(hashesOf(client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), false)),
            std::vector<std::string>{hashOf(7)});
  EXPECT_EQ(hashesOf(client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), true)),
            std::vector<std::string>{hashOf(1)});
}

// A wallet id or contract from elsewhere reaches the explorer as one value:
// it can neither add a parameter nor leave the path it belongs to.
TEST_F(ZorScanClientTest, ValuesReachTheExplorerAsOneParameterOrSegment) {
  const std::string trickyWallet = "0x01&page=7&size=1";
  explorer_.addTransaction(trickyWallet, tx(1));
  Json result = client_.apiHandle(ClientRequest(std::nullopt, trickyWallet, "ZOR"), true);
  EXPECT_EQ(result["count"], 1);
  auto requests = testNet_.requestsTo("/main/txs");
  ASSERT_EQ(requests.size(), 1u);
  // Sent unencoded, this wallet id would add a second page parameter, making the count 2. The
  // address must also arrive as the full original text.
  EXPECT_EQ(requests[0].query.count("page"), 1u);
  EXPECT_EQ(requests[0].query.find("page")->second, "1");
  EXPECT_EQ(requests[0].query.find("address")->second, trickyWallet);

  const std::string trickyContract = "0xc0/../../main/txs";
  result = client_.apiHandle(ClientRequest(std::nullopt, kWallet, "ZTK", trickyContract), true);
  EXPECT_EQ(result["count"], 0);
  // The server sees the contract whole, dots and slashes included, within the transfer path. Had
  // it acted as a path, the request would have gone somewhere else.
  EXPECT_EQ(testNet_.requestsTo("/ztk-20/" + trickyContract + "/txs").size(), 1u);
}

TEST_F(ZorScanClientTest, WorkingTimeIsWholeMillisecondsOfTheClock) {
  using namespace std::chrono;
  listTransactions(1);
  // The times are chosen so that the order of rounding shows: 1,000,600 and 2,235,500 microseconds
  // are cut to 1000 and 2235 milliseconds first, giving 1235. Cutting the difference of 1,234,900
  // microseconds instead would give 1234.
  const auto start = system_clock::time_point{} + microseconds{1'000'600};
  int calls = 0;
  ZorScanClient timed([&] {
    // The first reading is the start and each later one the end, so the result does not depend on
    // how often the clock is read after that.
    return calls++ == 0 ? start : start + microseconds{1'234'900};
  });
  Json result = timed.apiHandle(ClientRequest(std::nullopt, kWallet, "ZOR"), true);
  // 2235 whole milliseconds at the end, 1000 at the start.
  EXPECT_EQ(result["working_time"], "1235 ms");
  EXPECT_EQ(ZorScanApiBridgeResponse::fromJson(result).workingTime(), "1235 ms");
}

}  // namespace
}  // namespace zw::net
