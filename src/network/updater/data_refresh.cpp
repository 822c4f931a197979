/*
 * Reloads the node list, the coin list and the balances in turn, and returns the balance map. The
 * order matters: balance queries choose among the nodes, and allUpdateBalance reads the shown
 * coins from the database itself, so both must be refreshed first. An exception from one step
 * skips the later ones, but a coin table already committed stays.
 */
#include "network/updater/data_refresh.h"

#include <string>
#include <utility>

#include "common/log.h"

namespace zw::net {

BalanceMap runDataRefresh(const UpdaterContext& context, CoinListUpdater& coinLists,
                          BalanceUpdater& balances) {
  const auto nodes = context.updateNodeList();
  const auto coins = coinLists.updateCoinList();
  const BalanceMap balanceMap = balances.allUpdateBalance();
  logPrint(LogChannel::Main, "[refreshData] reload node list[" + std::to_string(nodes.size()) + "]");
  logPrint(LogChannel::Main, "[refreshData] reload coin list[" + std::to_string(coins.size()) + "]");
  logPrint(LogChannel::Main,
           "[refreshData] reload balance map[" + std::to_string(balanceMap.size()) + "]");
  logPrint(LogChannel::Main, "[refreshData] done refresh data.");
  return balanceMap;
}

DataRefresh::DataRefresh(std::shared_ptr<const UpdaterContext> context,
                         std::shared_ptr<CoinListUpdater> coinLists,
                         std::shared_ptr<BalanceUpdater> balances)
    : context_(std::move(context)), coinLists_(std::move(coinLists)), balances_(std::move(balances)) {}

BalanceMap DataRefresh::refreshData() {
  // The refresh takes no arguments that could tell two calls apart, so one constant key serves
  // them all.
  return flight_.runFresh(0, [this] { return runDataRefresh(*context_, *coinLists_, *balances_); });
}

}  // namespace zw::net
