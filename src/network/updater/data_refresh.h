#pragma once

#include <memory>

#include "network/updater/balance_updater.h"
#include "network/updater/coin_list_updater.h"
#include "network/updater/single_flight.h"
#include "network/updater/updater_context.h"

namespace zw::net {

// Refreshes the node list, the coin list and the balances, each step
// finished before the next, then logs what each step brought. Nothing is
// caught: a failing step ends the refresh and the later steps do not run.
// Answers with the balance step's stored rows: a pair whose source failed is
// missing there, since the balance step keeps such failures to itself.
BalanceMap runDataRefresh(const UpdaterContext& context, CoinListUpdater& coinLists,
                          BalanceUpdater& balances);

// The refresh of the home screen, single-flight: a refresh asked for while
// one runs does not start beside it; it gets the outcome of one more run that
// starts when the running one ends (shared by every refresh asked for
// meanwhile), since it may come for a wallet or coin the running one did not
// read.
class DataRefresh {
 public:
  DataRefresh(std::shared_ptr<const UpdaterContext> context,
              std::shared_ptr<CoinListUpdater> coinLists, std::shared_ptr<BalanceUpdater> balances);

  BalanceMap refreshData();

 private:
  std::shared_ptr<const UpdaterContext> context_;
  std::shared_ptr<CoinListUpdater> coinLists_;
  std::shared_ptr<BalanceUpdater> balances_;
  SingleFlight<int, BalanceMap> flight_;
};

}  // namespace zw::net
