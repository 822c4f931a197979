// The updaters as the application makes them: a context from the
// configuration, which only the files of the one-port local test network
// point at it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "chain_client/http/http_client_options.h"
#include "database/db_config.h"
#include "network/updater/data_refresh.h"
#include "network/initialize/user_agent.h"
#include "network/updater/history_updater.h"
#include "support/services_fixture.h"
#include "testnet/local_test_network.h"
#include "updater_test_bed.h"

namespace zw::net {
namespace {

using testnet::AppService;
using testnet::LocalTestNetwork;

// Each test gets its own local network, and the configuration files written by that network carry
// its addresses to the application code. The tests then build the context with
// UpdaterContext::fromConfiguration() and override nothing in it, so an address that does not come
// through the configuration shows up here as a service never reached.
class ConfiguredUpdatersTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    local_.emplace(LocalTestNetwork::Options{0, 1, false});
    // The client files have to be written, and the config directory pointed at them, before
    // initConfig() runs. Otherwise the context built from the configuration would not lead to this
    // network.
    local_->writeClientFiles(dir_ / "xdg/zorwallet");
    config::setConfigDir(dir_ / "xdg/zorwallet");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    initUserAgent({"zorwallet", "1.0.0", "1"});
    loadApiList();
  }

  // An optional because the network is started in SetUp(), not with the fixture. As a member of
  // the derived class it is destroyed before the ServicesFixture base.
  std::optional<LocalTestNetwork> local_;
};

TEST_F(ConfiguredUpdatersTest, RefreshAndHistoriesReachEveryServiceOfTheNetwork) {
  const auto wallet = testing::makeWallet(1);
  db::serviceDb()->keystore().insertOrUpdate(wallet.row);
  local_->appService().setCoins(nlohmann::json::array(
      {AppService::coin("000000000001", "ZOR", "ZOR"), AppService::coin("010000000002", "ETH", "ETH"),
       AppService::coin("020000000003", "BTC", "BTC")}));
  local_->marketData().setPrice("zorvane", "zor", "USD", 0.5);
  // 0x6f05b59d3b20000 is 5 x 10^17, which in 18 decimals is the 0.5 expected in the balance table
  // after the refresh.
  local_->node(1).setDeposit(wallet.zorId, {{"account", wallet.zorId},
                                            {"balance", "0x6f05b59d3b20000"},
                                            {"deposit", "0x0"}});
  // 50000000 units of 10^-8 BTC are the 0.5 that updateBalance() has to return for Bitcoin further
  // down.
  local_->bitcoinBalance().setBalance(wallet.btcAddress, 50000000);
  local_->explorer().addTransaction(wallet.zorId, {{"hash", "0x01"}, {"from", wallet.zorId},
                                                   {"value", "2"}, {"timestamp", "2021-05-03T15:04:05"}});
  local_->ethExplorer().addTransaction(wallet.ethAddress,
                                       {{"hash", "0x02"}, {"from", wallet.ethAddress}, {"to", "0x01"},
                                        {"value", "1000000000000000000"}, {"txreceipt_status", "1"},
                                        {"timeStamp", "1620000000"}});

  auto context = std::make_shared<UpdaterContext>(UpdaterContext::fromConfiguration());
  auto coinLists = std::make_shared<CoinListUpdater>(context);
  auto balances = std::make_shared<BalanceUpdater>(context);
  // The wallet is not passed in, so its keystore row must be stored before this call. The tables
  // can be checked as soon as the call returns.
  DataRefresh(context, coinLists, balances).refreshData();

  EXPECT_EQ(db::serviceDb()->allCoinInfoList().get().size(), 3u);
  const auto ratios = db::serviceDb()->allExchangeRatio().get();
  // A price was set for one market only, so one ratio is expected although three coins were
  // stored.
  ASSERT_EQ(ratios.size(), 1u);
  EXPECT_EQ(ratios[0].marketCapId, "zorvane");
  const auto rows = db::personalizeDb()->allBalance().get();
  ASSERT_EQ(rows.size(), 1u);  // only ZOR is shown after a first update
  EXPECT_EQ(rows[0].balance, 0.5);

  // Shown coins of every family, then their balances and histories.
  const auto services = db::serviceDb();
  std::vector<db::CoinInfoData> coins = services->allCoinInfoList().get();
  // Changes the copies in this vector, not the stored rows. The coins are handed to the updaters
  // directly, so nothing has to be written back.
  for (auto& coin : coins) coin.priority = 0;
  const std::vector<db::KeystoreData> wallets = {wallet.row};
  // No Ethereum node on this network: the Ether balance fails and is left out.
  const BalanceMap noEther = balances->updateBalance(wallets, coins);
  // Three coins go in and two entries come out, ZOR and BTC: one coin that fails must not cost the
  // others their balance.
  EXPECT_EQ(noEther.size(), 2u);
  EXPECT_EQ(noEther.find(BalanceMap::keyOf("020000000003", wallet.pubHash))->balance, 0.5);

  // One call has to reach both explorers: hash 0x01 was added to the zorvane one and 0x02 to the
  // Ethereum one.
  HistoryUpdater(context).updateHistories(wallets, coins);
  EXPECT_TRUE(db::personalizeDb()->findHistory(wallet.pubHash, "000000000001", "0x01").getSingleOrNull());
  EXPECT_TRUE(db::personalizeDb()->findHistory(wallet.pubHash, "010000000002", "0x02").getSingleOrNull());
}

// The Bitcoin balance service is a third party: the request carries none of the
// application's headers, although every client made with the process-wide
// options would send the User-Agent with the device identifiers.
TEST_F(ConfiguredUpdatersTest, BitcoinBalanceRequestCarriesNoHeaderOfTheApplication) {
  const auto wallet = testing::makeWallet(1);
  db::serviceDb()->keystore().insertOrUpdate(wallet.row);
  local_->bitcoinBalance().setBalance(wallet.btcAddress, 70000000);
  const std::string userAgent = getUserAgent();
  // Proves that the process-wide options do carry the User-Agent. Without this the missing header
  // at the end would show nothing.
  ASSERT_EQ(chain::defaultHttpClientOptions().userAgent, userAgent);
  const auto preferences = config::getSharedPreferences();
  const std::vector<std::string> identifiers = {preferences->getString("uuid").value_or(""),
                                                preferences->getString("generate_code").value_or("")};
  // An empty identifier would be found in any string, and one that is not part of the User-Agent
  // could not be sent through it, so both cases are ruled out before the request is made.
  for (const auto& identifier : identifiers) {
    ASSERT_FALSE(identifier.empty());
    ASSERT_NE(userAgent.find(identifier), std::string::npos);
  }

  auto context = std::make_shared<UpdaterContext>(UpdaterContext::fromConfiguration());
  // Drops what was recorded so far, so the count below covers the balance update alone.
  local_->network().clearRequests();
  const BalanceMap map =
      BalanceUpdater(context).updateBalance({wallet.row}, {testing::coinRow("020000000003", "BTC")});
  // 70000000 units of 10^-8 BTC are 0.7, so the request was answered without the application's
  // headers.
  EXPECT_EQ(map.find(BalanceMap::keyOf("020000000003", wallet.pubHash))->balance, 0.7);

  const auto requests = local_->network().requestsTo("/balance");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].header("User-Agent"), std::nullopt);
  EXPECT_EQ(requests[0].header("Content-Type"), std::nullopt);
  // Searches the value of each header sent, so an identifier that travels in some other header is
  // caught too.
  for (const auto& [name, value] : requests[0].headers) {
    for (const auto& identifier : identifiers) {
      EXPECT_EQ(value.find(identifier), std::string::npos) << name << ": " << value;
    }
  }
}

}  // namespace
}  // namespace zw::net
