#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/personalize_db.h"
#include "database/services_db.h"
#include "network/updater/balance_map.h"
#include "network/updater/single_flight.h"
#include "network/updater/updater_context.h"

namespace zw::net {

// Asks the chains for the balance of every given wallet in every given coin
// and upserts one balance row per pair that answered, in the personal
// database. The coin's currency identifier picks the source: "00" the
// zorvane chain (a random node per wallet), "01" the Ethereum node (Ether,
// or an ERC-20 token through its receipt contract or balanceOf), "02" the
// Bitcoin balance service, on the main network only. Any other coin is
// skipped.
//
// The queries are all in flight together (at most
// `context.balanceConcurrency` of them), none holding a thread while it
// waits for a reply, and a token's decimals are asked once for all its
// wallets (its failure is theirs); the result map
// and the stored rows are exactly those of asking each coin, and within it
// each wallet, one after the other in the order given. A pair whose query
// fails gets no row and no entry and the run goes on; a wallet or coin body
// that does not read, or a node registry that is not initialized, ends the
// run at that pair: rows of the pairs before it are stored, and the failure
// is thrown.
BalanceMap runBalanceUpdate(const UpdaterContext& context,
                            const std::vector<db::KeystoreData>& wallets,
                            const std::vector<db::CoinInfoData>& coins);

// Whether a run asks any source for the balance of the coin with this
// currency identifier on the network (the rule above), so that a missing
// row can be told apart from a coin that is not asked.
bool asksBalanceOf(std::string_view currencyId, Network network);

// The wallets among `wallets` whose balances a send from `senderPubHash` to
// `recipient` in the coin `currencyId` moved: the sender, and every wallet
// whose address on that coin's chain is the recipient (letter case aside,
// as the chains read hex). A body that does not read names no recipient.
std::vector<db::KeystoreData> walletsMovedBySend(const std::vector<db::KeystoreData>& wallets,
                                                 std::string_view senderPubHash,
                                                 std::string_view currencyId,
                                                 std::string_view recipient);

// The balance updater of the application: the run above, single-flight.
// A call made while a run with the same wallets and coins is under way
// joins that run and receives its result; other runs start on their own.
// allUpdateBalance reads the wallets and coins itself, so a call made while
// it runs gets one more run that starts when it ends.
class BalanceUpdater {
 public:
  explicit BalanceUpdater(std::shared_ptr<const UpdaterContext> context);

  // Every wallet (by priority) in every shown coin (priority 0 to 999).
  BalanceMap allUpdateBalance();
  BalanceMap updateBalance(const std::vector<db::KeystoreData>& wallets,
                           const std::vector<db::CoinInfoData>& coins);
  // After a send of `currencyId` whose fee `feeCurrencyId` paid: the shown
  // coins among the two for the wallets the send moved (above), so that no
  // screen keeps a total from before it.
  BalanceMap updateAfterSend(std::string_view senderPubHash, std::string_view recipient,
                             std::string_view currencyId, std::string_view feeCurrencyId);

 private:
  std::shared_ptr<const UpdaterContext> context_;
  SingleFlight<std::string, BalanceMap> allFlight_;
  SingleFlight<std::string, BalanceMap> pairFlight_;
};

}  // namespace zw::net
