/*
 * Keeps one set of network updaters for the current configuration and offers coroutines that run
 * their blocking calls on the network lane. The set is built on first use under a mutex and
 * dropped by a reset, after which the next request builds a new one. Each coroutine looks its
 * updater up inside the job, so it uses the set in force when the job runs, not the one at the
 * time of the call.
 */
#include "services/app_updaters.h"

#include <mutex>

#include "bridge/tasks.h"
#include "common/app_config.h"
#include "network/config/configuration.h"
#include "network/updater/balance_updater.h"
#include "network/updater/coin_list_updater.h"
#include "network/updater/data_refresh.h"
#include "network/updater/history_updater.h"

namespace zw::services {
namespace {

struct Set {
  std::shared_ptr<net::CoinListUpdater> coinLists;
  std::shared_ptr<net::BalanceUpdater> balances;
  std::shared_ptr<net::DataRefresh> dataRefresh;
  std::shared_ptr<net::HistoryUpdater> histories;
};

std::mutex gUpdatersMutex;
// Null until the first use and after a reset. A running update holds its updater through a shared
// pointer of its own, so dropping the set here does not destroy that updater under it.
std::shared_ptr<const Set> gSet;

std::shared_ptr<const Set> current() {
  // Every reset that replaces the databases drops the updaters made for
  // the old ones; the listener runs on the resetting thread, which is fine
  // for a mutex.
  static db::Subscription onReset = config::subscribeConfigReset([] { AppUpdaters::reset(); });
  // Locked only after the subscription exists, since its listener calls reset(), which takes this
  // same non-recursive mutex. Held while the set is built, so that two first callers cannot make
  // two sets.
  std::lock_guard lock(gUpdatersMutex);
  if (!gSet) {
    auto context =
        std::make_shared<const net::UpdaterContext>(net::UpdaterContext::fromConfiguration());
    auto set = std::make_shared<Set>();
    set->coinLists = std::make_shared<net::CoinListUpdater>(context);
    set->balances = std::make_shared<net::BalanceUpdater>(context);
    // Built after the coin list and balance updaters because it takes those same two objects, the
    // ones the accessors hand out.
    set->dataRefresh = std::make_shared<net::DataRefresh>(context, set->coinLists, set->balances);
    set->histories = std::make_shared<net::HistoryUpdater>(context);
    gSet = std::move(set);
  }
  return gSet;
}

}  // namespace

std::shared_ptr<net::CoinListUpdater> AppUpdaters::coinLists() { return current()->coinLists; }
std::shared_ptr<net::BalanceUpdater> AppUpdaters::balances() { return current()->balances; }
std::shared_ptr<net::DataRefresh> AppUpdaters::dataRefresh() { return current()->dataRefresh; }
std::shared_ptr<net::HistoryUpdater> AppUpdaters::histories() { return current()->histories; }

void AppUpdaters::reset() {
  std::lock_guard lock(gUpdatersMutex);
  gSet.reset();
}

QCoro::Task<std::vector<data::CoinServiceInfo>> updateCoinList() {
  auto update = [] { return AppUpdaters::coinLists()->updateCoinList(); };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, update);
}

QCoro::Task<net::BalanceMap> refreshData() {
  auto refresh = [] { return AppUpdaters::dataRefresh()->refreshData(); };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, refresh);
}

QCoro::Task<net::BalanceMap> updateBalance(std::vector<db::KeystoreData> wallets,
                                           std::vector<db::CoinInfoData> coins) {
  // The lists move into the job, which owns them for as long as it runs.
  auto update = [wallets = std::move(wallets), coins = std::move(coins)] {
    return AppUpdaters::balances()->updateBalance(wallets, coins);
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, update);
}

QCoro::Task<net::BalanceMap> updateAfterSend(std::string senderPubHash, std::string recipient,
                                             std::string currencyId, std::string feeCurrencyId) {
  auto update = [=] {
    return AppUpdaters::balances()->updateAfterSend(senderPubHash, recipient, currencyId,
                                                    feeCurrencyId);
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, update);
}

QCoro::Task<bool> updateHistories(std::vector<db::KeystoreData> wallets,
                                  std::vector<db::CoinInfoData> coins) {
  auto update = [wallets = std::move(wallets), coins = std::move(coins)] {
    return AppUpdaters::histories()->updateHistories(wallets, coins);
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Network, update);
}

// Looks up each wallet in each asked coin and stops at the first gap: 2 asked coins and 3 wallets
// mean up to 6 look-ups. With either list empty nothing can be missing, so the answer is false.
bool missesAskedBalance(const net::BalanceMap& stored, const std::vector<db::KeystoreData>& wallets,
                        const std::vector<db::CoinInfoData>& coins) {
  // Read at the time of this call, so `stored` has to come from an update made on the same
  // network.
  const Network network = config::network();
  for (const db::CoinInfoData& coin : coins) {
    if (!net::asksBalanceOf(coin.currencyId, network)) continue;
    for (const db::KeystoreData& wallet : wallets) {
      if (!stored.find(net::BalanceMap::keyOf(coin.currencyId, wallet.pubHash))) return true;
    }
  }
  return false;
}

}  // namespace zw::services
