// The demo data of `make run` as the wallet reads it: the keystores open
// with the printed password, and the updaters find balances and histories
// on every chain.
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "database/db_config.h"
#include "keystore/scrypt_kdf_params.h"
#include "network/updater/data_refresh.h"
#include "network/updater/history_updater.h"
#include "support/services_fixture.h"
#include "testnet/demo/demo_wallets.h"

namespace zw::testnet {
namespace {

class DemoDataTest : public zw::testing::ServicesFixture {
 protected:
  void SetUp() override {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    LocalTestNetwork& local = local_.emplace(LocalTestNetwork::Options{});
    DemoData::seed(local);
    local.writeClientFiles(dir_ / "xdg/zorwallet", dir_ / "assets");
    config::setConfigDir(dir_ / "xdg/zorwallet");
    config::setAssetRoot(dir_ / "assets");
    db::setApplicationSupportDirectory(dir_ / "data");
    config::initConfig();
    net::initUserAgent({"zorwallet", "1.0.0", "1"});
    net::loadApiList();
  }
  void TearDown() override {
    ServicesFixture::TearDown();
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  }
  std::optional<LocalTestNetwork> local_;
};

TEST_F(DemoDataTest, TheWalletsOpenWithThePasswordAndShowBalancesAndHistoriesOnEveryChain) {
  ASSERT_TRUE(DemoData::storeWallets(DemoData::kPassword));
  EXPECT_FALSE(DemoData::storeWallets(DemoData::kPassword)) << "a folder with keystores stays";
  const auto rows = db::serviceDb()->allKeystoreList().get();
  ASSERT_EQ(rows.size(), DemoData::wallets().size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const DemoWallet& wallet = DemoData::wallets()[i];
    const auto keystore = keystore::Keystore::fromJson(nlohmann::ordered_json::parse(rows[i].body));
    EXPECT_EQ(keystore.pubHash, wallet.pubHash);
    EXPECT_EQ(keystore.getZorId(), wallet.zorAccount);
    chain::Bytes key = keystore.crypto.asyncRestoreKey(DemoData::kPassword).get();
    EXPECT_NO_THROW(keystore.checkPrivateKey(key));
    EXPECT_EQ(key, wallet.privateKey);
  }
  const auto coins = db::serviceDb()->selectedCoinInfoList().get();
  ASSERT_EQ(coins.size(), 4u) << "the demo coins are shown from the start";

  auto context = std::make_shared<net::UpdaterContext>(net::UpdaterContext::fromConfiguration());
  auto coinLists = std::make_shared<net::CoinListUpdater>(context);
  auto balances = std::make_shared<net::BalanceUpdater>(context);
  net::DataRefresh(context, coinLists, balances).refreshData();
  net::HistoryUpdater(context).updateHistories(rows, db::serviceDb()->selectedCoinInfoList().get());

  std::map<std::pair<std::string, std::string>, double> held;
  for (const auto& row : db::personalizeDb()->allBalance().get()) {
    held[{row.pubHash, row.currencyId}] = row.balance.value_or(-1);
  }
  for (size_t i = 0; i < DemoData::wallets().size(); ++i) {
    const DemoWallet& w = DemoData::wallets()[i];
    const double n = static_cast<double>(i + 1);
    const auto balanceOf = [&](const char* currency) {
      const auto it = held.find({w.pubHash, currency});
      return it == held.end() ? -1.0 : it->second;
    };
    EXPECT_DOUBLE_EQ(balanceOf("000000000001"), 1250.5 * n) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf(DemoData::kTokenCurrencyId), 300 * n) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf("010000000002"), 1.5 * n + 0.25) << w.name;
    EXPECT_DOUBLE_EQ(balanceOf("020000000003"), 0.0315 * n) << w.name;
    for (const auto& [currency, count] : std::vector<std::pair<std::string, size_t>>{
             {"000000000001", 2}, {DemoData::kTokenCurrencyId, 1}, {"010000000002", 1}}) {
      EXPECT_EQ(db::personalizeDb()->findHistories(w.pubHash, currency, 100).get().size(), count)
          << w.name << " " << currency;
    }
  }
  EXPECT_FALSE(db::serviceDb()->allExchangeRatio().get().empty()) << "prices came too";
}

}  // namespace
}  // namespace zw::testnet
