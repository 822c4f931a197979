#pragma once

#include <QString>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore_addresses.h"

namespace zw::home {

// What one row of a coin's history says: whether the wallet sent or
// received the transaction, earned it as a reward or called a token
// contract, whether it failed, its title and its time.
struct HistoryRowModel {
  enum class Kind { Sent, Received, Rewards, ContractCall, Plain };

  // The zorvane account that pays out rewards.
  static constexpr const char* kRewardsAccount = "00010000000000030002";

  Kind kind = Kind::Plain;
  // A zorvane transaction whose status is not 1 (rewards excepted).
  bool failed = false;
  QString title;
  QString time;

  // Addresses are compared ignoring case: an explorer may write an
  // address in its checksummed (mixed-case) form.
  static HistoryRowModel describe(const keystore::KeystoreAddresses& wallet,
                                  const data::CoinServiceInfo& coin,
                                  const db::HistoryData& history);
};

}  // namespace zw::home
