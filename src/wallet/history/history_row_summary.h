#pragma once

#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore_addresses.h"

namespace zw::wallet {

// What one row of a coin's history is: whether the wallet sent or received
// the transaction, earned it as a reward or called a token contract, and
// whether it failed.
struct HistoryRowSummary {
  enum class Kind { Sent, Received, Rewards, ContractCall, Plain };

  // The zorvane account that pays out rewards.
  static constexpr const char* kRewardsAccount = "00010000000000030002";

  // The token-contract call a zorvane row of the wallet's own carries.
  struct Call {
    chain::BigInt standard;  // 20 for ZTK20
    std::string method;      // the method table's name ("TRANSFER_FROM")
    bool operator==(const Call&) const = default;
  };

  Kind kind = Kind::Plain;
  // A zorvane transaction whose status is not 1 (rewards excepted).
  bool failed = false;
  // A contract call's decoded payload; absent when it had none or it did not
  // decode.
  std::optional<Call> call;

  // Addresses are compared ignoring the case of ASCII letters: an explorer
  // may write an address in its checksummed (mixed-case) form. `mainNet`
  // chooses the wallet's Bitcoin address.
  static HistoryRowSummary describe(const keystore::KeystoreAddresses& wallet,
                                    const data::CoinServiceInfo& coin,
                                    const db::HistoryData& history, bool mainNet);
};

}  // namespace zw::wallet
