#pragma once

#include <qcoro/qcorotask.h>

#include <memory>
#include <vector>

#include "data/coin_service_info.h"
#include "network/updater/balance_map.h"

namespace zw::db {
struct KeystoreData;
struct CoinInfoData;
}  // namespace zw::db

namespace zw::net {
class BalanceUpdater;
class CoinListUpdater;
class DataRefresh;
class HistoryUpdater;
}  // namespace zw::net

namespace zw::services {

// The updaters of the current configuration, shared by every screen so that
// a refresh asked for while the same one runs joins it. Made on first use
// from the configuration; every configuration reset that replaces the
// databases drops them. Thread-safe.
class AppUpdaters {
 public:
  static std::shared_ptr<net::CoinListUpdater> coinLists();
  static std::shared_ptr<net::BalanceUpdater> balances();
  static std::shared_ptr<net::DataRefresh> dataRefresh();
  static std::shared_ptr<net::HistoryUpdater> histories();
  static void reset();
};

// The coin list (and its exchange ratios), on a worker; what the update
// throws is rethrown here.
QCoro::Task<std::vector<data::CoinServiceInfo>> updateCoinList();
// The node list, the coin list and the balances, in a row, on a worker;
// answers with the balance rows stored, as updateBalance does.
QCoro::Task<net::BalanceMap> refreshData();
// The balances and the histories of some wallets in some coins, each on a
// worker. The balance update answers with the rows it stored: a pair whose
// node could not be asked or answered nonsense is missing there (its old
// row stays). The history update answers whether every pair was answered.
QCoro::Task<net::BalanceMap> updateBalance(std::vector<db::KeystoreData> wallets,
                                           std::vector<db::CoinInfoData> coins);
QCoro::Task<bool> updateHistories(std::vector<db::KeystoreData> wallets,
                                  std::vector<db::CoinInfoData> coins);
// After a send of `currencyId` whose fee `feeCurrencyId` paid: the balances
// it moved, the sender's and those of own wallets it reached, on a worker
// (net::BalanceUpdater::updateAfterSend).
QCoro::Task<net::BalanceMap> updateAfterSend(std::string senderPubHash, std::string recipient,
                                             std::string currencyId, std::string feeCurrencyId);
// Whether a balance update of `wallets` in `coins` that stored `stored`
// left out a pair it asks for, that is, whether a source failed (the
// updater keeps such failures to itself). A coin the update does not ask on
// the current network (Bitcoin away from the main network) brings no row
// and did not fail.
bool missesAskedBalance(const net::BalanceMap& stored, const std::vector<db::KeystoreData>& wallets,
                        const std::vector<db::CoinInfoData>& coins);

}  // namespace zw::services
