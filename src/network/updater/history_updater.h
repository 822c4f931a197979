#pragma once

#include <memory>
#include <string>
#include <vector>

#include "database/personalize_db.h"
#include "database/services_db.h"
#include "network/updater/single_flight.h"
#include "network/updater/updater_context.h"

namespace zw::net {

// Fetches the transactions of each given wallet in each given coin that the
// device does not hold yet and upserts them as history rows, all in one
// batch at the end. Zorvane coins and ZTK tokens are asked of the zorvane
// explorer, which stops at the newest stored transaction; Ether and ERC-20
// tokens of the Ethereum explorer (the newest 100), where a stored row of
// status 1 is left alone. Bitcoin and unknown coins are skipped.
//
// The work for one wallet and coin is guarded: a failure there is logged and
// the call goes on with the next wallet, keeping the rows already built. A
// wallet or coin body that does not read, or a failed final write, ends the
// call and nothing of it is stored. Answers whether every wallet and coin
// asked was answered: false when one of them failed and was skipped.
bool runHistoryUpdate(const UpdaterContext& context, const std::vector<db::KeystoreData>& wallets,
                      const std::vector<db::CoinInfoData>& coins);

// The history updater of the application, single-flight per wallets and
// coins: a call made while one with the same arguments runs joins it.
class HistoryUpdater {
 public:
  explicit HistoryUpdater(std::shared_ptr<const UpdaterContext> context);

  // As runHistoryUpdate.
  bool updateHistories(const std::vector<db::KeystoreData>& wallets,
                       const std::vector<db::CoinInfoData>& coins);

 private:
  std::shared_ptr<const UpdaterContext> context_;
  SingleFlight<std::string, bool> flight_;
};

}  // namespace zw::net
