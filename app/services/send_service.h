#pragma once

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/secure_memory.h"
#include "chain_client/utils/hex.h"
#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore.h"
#include "wallet/transaction/calc_result.h"
#include "wallet/transaction/fee_options.h"
#include "wallet/transaction/send_request.h"

namespace zw::services {

// Where the Ethereum gas-price oracle is asked: the gas-price service's
// origin followed by "/json/ethgasAPI.json".
std::string gasStationUrl();

// The send sheet's way into the core: what it reads before it opens, the
// fee step, pricing and the send itself. The account read runs on the pool
// lane; the fee step, the balance and pricing, which ask the network, on the
// network lane; the send on the keystore lane, so the key stays in the
// core and one derivation runs at a time. Each resumes on the thread that
// awaited it, where the core's typed errors are rethrown.
class SendService {
 public:
  // The sheet's wallets (every stored keystore in priority order; a row that
  // is no keystore fails the read) and the chosen one's balances: the
  // coin's and its chain's coin's, a zero row for one that is not stored.
  struct Account {
    Account() = default;
    std::vector<keystore::Keystore> keystores;
    // The stored keystore of the asked public-key hash, when there is one.
    std::optional<keystore::Keystore> selected;
    db::BalanceData networkBalance;
    db::BalanceData coinBalance;
  };
  static QCoro::Task<Account> account(std::string pubHash, std::string networkCurrencyId,
                                      std::string currencyId);

  // The fee step (wallet::takeRecommendFee, the oracle asked at
  // gasStationUrl()): no option for a chain other than zorvane and Ethereum.
  static QCoro::Task<wallet::FeeOptions> fees(data::CoinServiceInfo coin,
                                              keystore::Keystore keystore);

  // How many decimals an amount of the coin may have: a token of Ethereum
  // says so itself (its node is asked), every other coin has 18.
  static QCoro::Task<unsigned> decimals(data::CoinServiceInfo coin);

  // The zorvane account's balance in units of 10^-18 ZOR, as a node says.
  static QCoro::Task<chain::BigInt> zorBalance(std::string zorId);

  // What a send is priced at: the coin's decimals, the amount in its units
  // and the core's calculation. Neither of the last two for an amount finer
  // than the coin's smallest unit.
  struct Priced {
    explicit Priced(unsigned decimals) : decimals(decimals) {}
    unsigned decimals;
    std::optional<chain::BigInt> units;
    std::optional<wallet::CalcResult> calc;
  };
  // Reads the typed amount in the coin's decimals (nothing when it is finer
  // than its unit); called on the worker.
  using AmountUnits = std::function<std::optional<chain::BigInt>(unsigned decimals)>;
  // Asks the node what it needs (a token's decimals, its gas).
  static QCoro::Task<Priced> price(data::CoinServiceInfo coin, keystore::Keystore keystore,
                                   std::string recipient, AmountUnits amountUnits);

  // Opens the keystore with the password, signs, sends and wipes the
  // password; the transaction hash (empty when the node took the
  // transaction but answered none). `onUnlocked` runs on the GUI thread
  // once the keystore has opened.
  static QCoro::Task<std::string> send(wallet::SendRequest request, keystore::Keystore keystore,
                                       std::shared_ptr<SecretBuffer> password,
                                       std::function<void()> onUnlocked);
};

}  // namespace zw::services
