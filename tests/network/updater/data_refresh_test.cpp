// The data refresh of a configured application against the local test
// network: the gateway with one node, the application service and the
// market-data and Bitcoin balance services.
#include "network/updater/data_refresh.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "common/log.h"
#include "database/batch.h"
#include "database/db_config.h"
#include "support/services_fixture.h"
#include "testnet/app_service.h"
#include "testnet/bitcoin_balance_service.h"
#include "testnet/gateway.h"
#include "testnet/market_data.h"
#include "testnet/zor_node.h"
#include "updater_test_bed.h"

namespace zw::net {
namespace {

using namespace std::chrono_literals;
using testing::coinRow;
using testing::makeWallet;
using testnet::AppService;

constexpr const char* kNodeZorId = "0x00000000000000000000000000000000000e0de1";

// Mounts the services on a single TestNetwork, so one origin stands for the gateway, the market
// data and the Bitcoin balances, and requests are told apart by their path. The tests steer a
// refresh through the mounted services and injected faults, then read the databases and the
// recorded requests.
class DataRefreshTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    gateway_ = &network_.mount<testnet::Gateway>();
    node_ = &gateway_->addZorNode(1, kNodeZorId);
    app_ = &network_.mount<AppService>();
    network_.mount<testnet::MarketData>().setPrice("zorvane", "zor", "USD", 0.5);
    network_.mount<testnet::BitcoinBalanceService>();
    // Has to come before fromConfiguration() below, which takes the service addresses from what is
    // configured here.
    configure({{"gateway", network_.origin()},
               {"marketData", network_.origin()},
               {"bitcoinBalance", network_.origin()}});

    app_->setCoins(nlohmann::json::array({AppService::coin("000000000001", "ZOR", "ZOR"),
                                          AppService::coin("020000000003", "BTC", "BTC")}));
    wallet_ = makeWallet(1);
    // 0xde0b6b3a7640000 is 10^18, which in 18 decimals is the balance of 1.0 that the first test
    // expects.
    node_->setDeposit(
        wallet_.zorId,
        {{"account", wallet_.zorId}, {"balance", "0xde0b6b3a7640000"}, {"deposit", "0x0"}});
    const auto services = db::serviceDb();
    // refreshData() takes no wallets, so the one whose balance is asked for has to be in the
    // keystore table first.
    services->keystore().insertOrUpdate(wallet_.row);

    context_ = std::make_shared<UpdaterContext>(UpdaterContext::fromConfiguration());
    // The coin list address is not among the origins configured above, so it is set on the context
    // itself, before the updaters share it.
    context_->coinListUrl = app_->baseUrl() + AppService::kCoinListPath;
    coinLists_ = std::make_shared<CoinListUpdater>(context_);
    balances_ = std::make_shared<BalanceUpdater>(context_);
    refresh_ = std::make_unique<DataRefresh>(context_, coinLists_, balances_);
  }

  std::size_t requestsTo(const std::string& path) const { return network_.requestsTo(path).size(); }

  // Declared first and so destroyed last: the raw pointers below refer to services mounted on it,
  // and the updaters send their requests to it.
  testnet::TestNetwork network_;
  testnet::Gateway* gateway_ = nullptr;
  testnet::ZorNode* node_ = nullptr;
  AppService* app_ = nullptr;
  testing::TestWallet wallet_;
  std::shared_ptr<UpdaterContext> context_;
  std::shared_ptr<CoinListUpdater> coinLists_;
  std::shared_ptr<BalanceUpdater> balances_;
  std::unique_ptr<DataRefresh> refresh_;
};

TEST_F(DataRefreshTest, NodesThenCoinsThenBalances) {
  // The capture has to be open before the refresh starts, because the order of the steps is read
  // from its log lines.
  const ScopedLogCapture log(LogChannel::Main);
  const BalanceMap stored = refresh_->refreshData();

  EXPECT_EQ(db::memoryDb()->allNodes().get().size(), 1u);
  EXPECT_EQ(db::serviceDb()->allCoinInfoList().get().size(), 2u);
  const auto balances = db::personalizeDb()->allBalance().get();
  // The ZOR coin is shown (priority 0); Bitcoin came in hidden (1000).
  ASSERT_EQ(balances.size(), 1u);
  EXPECT_EQ(balances[0].currencyId, "000000000001");
  EXPECT_EQ(balances[0].balance, 1.0);
  // A hidden coin costs no request: Bitcoin is in the coin list, yet its balance service was never
  // asked.
  EXPECT_EQ(requestsTo(testnet::BitcoinBalanceService::kBalancePath), 0u);
  // The caller learns which pairs the balance step stored.
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_NE(stored.find(BalanceMap::keyOf("000000000001", balances[0].pubHash)), nullptr);

  const std::string text = log.text();
  // Offsets in the captured text stand for the order of the steps. The ASSERT_NE checks come first
  // because npos is the largest value: a missing later line would otherwise pass the EXPECT_LT
  // comparisons.
  const auto at = [&](const char* line) { return text.find(line); };
  ASSERT_NE(at("[refreshData] reload node list[1]"), std::string::npos) << text;
  ASSERT_NE(at("[refreshData] reload coin list[2]"), std::string::npos);
  ASSERT_NE(at("[refreshData] reload balance map[1]"), std::string::npos);
  ASSERT_NE(at("[refreshData] done refresh data."), std::string::npos);
  EXPECT_LT(at("[refreshData] reload node list["), at("[refreshData] reload coin list["));
  EXPECT_LT(at("[refreshData] reload coin list["), at("[refreshData] reload balance map["));
  EXPECT_LT(at("[refreshData] reload balance map["), at("[refreshData] done refresh data."));
}

TEST_F(DataRefreshTest, AnUnreachableGatewayEndsItBeforeTheCoinList) {
  // The node list is the first thing a refresh asks for, so its failure has to reach the caller
  // and leave the later steps undone.
  network_.injectFault(testnet::Gateway::kNodesPath, testnet::Fault::httpStatus(503));
  EXPECT_ANY_THROW(refresh_->refreshData());
  EXPECT_EQ(requestsTo(AppService::kCoinListPath), 0u);
  EXPECT_TRUE(db::serviceDb()->allCoinInfoList().get().empty());
  EXPECT_TRUE(db::personalizeDb()->allBalance().get().empty());
}

TEST_F(DataRefreshTest, AnEmptyNodeListRefreshesTheCoinsThenFailsAtTheBalances) {
  // An empty list is a valid answer, unlike the 503 above. The node step passes, the coin step
  // stores its two rows, and the lack of a node is noticed when the balance step needs one.
  gateway_->setPublishedList(nlohmann::json::array());
  try {
    refresh_->refreshData();
    // ADD_FAILURE() records the failure without throwing, so the catch below sees what
    // refreshData() throws. An exception of another type is not caught here and fails the test.
    ADD_FAILURE() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not initialized.");
  }
  EXPECT_EQ(db::serviceDb()->allCoinInfoList().get().size(), 2u);
  EXPECT_TRUE(db::personalizeDb()->allBalance().get().empty());
}

// Refreshes asked for while one runs (a wallet just stored, a coin just
// shown, which it may not have read) do not start beside it, nor take its
// outcome: they share one more run after it.
TEST_F(DataRefreshTest, RefreshesAskedForWhileOneRunsShareOneRunAfterIt) {
  // Slow replies keep the first refresh in flight while the second and third are asked for.
  network_.setReplyDelay(50ms);
  auto first = std::async(std::launch::async, [&] { refresh_->refreshData(); });
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // A recorded node request proves that the first refresh has begun. Were the others started
  // earlier, one of them could lead the run and the counts below would not be fixed. The 30
  // seconds only bound the wait.
  while (requestsTo(testnet::Gateway::kNodesPath) == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(requestsTo(testnet::Gateway::kNodesPath), 1u) << "the first refresh did not start";
  auto second = std::async(std::launch::async, [&] { refresh_->refreshData(); });
  auto third = std::async(std::launch::async, [&] { refresh_->refreshData(); });
  first.get();
  second.get();
  third.get();
  // Three calls make two runs: the first alone, then one that the second and third share. With one
  // wallet and one shown coin, each run also asks for one deposit.
  EXPECT_EQ(requestsTo(testnet::Gateway::kNodesPath), 2u);
  EXPECT_EQ(requestsTo(AppService::kCoinListPath), 2u);
  EXPECT_EQ(node_->calls("zor_getDeposit").size(), 2u);

  // After a failed refresh the next call starts anew.
  network_.setReplyDelay(0ms);
  // The last argument limits the fault to one request, so the refresh after the failed one gets a
  // real answer.
  network_.injectFault(testnet::Gateway::kNodesPath, testnet::Fault::httpStatus(502), 1);
  EXPECT_ANY_THROW(refresh_->refreshData());
  refresh_->refreshData();
  // The 2 requests from before, 1 that failed and 1 that succeeded make 4. The failed run never
  // reached the coin list, so that count rises only from 2 to 3.
  EXPECT_EQ(requestsTo(testnet::Gateway::kNodesPath), 4u);
  EXPECT_EQ(requestsTo(AppService::kCoinListPath), 3u);
}

}  // namespace
}  // namespace zw::net
