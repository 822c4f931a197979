#pragma once

#include <QString>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore_addresses.h"
#include "wallet/history/history_row_summary.h"

namespace zw::home {

// What one row of a coin's history says: the core's summary of the row
// (sent, received, rewards, contract call; failed) with its title and its
// time as the screen writes them.
struct HistoryRowModel {
  using Kind = wallet::HistoryRowSummary::Kind;

  static constexpr const char* kRewardsAccount = wallet::HistoryRowSummary::kRewardsAccount;

  Kind kind = Kind::Plain;
  bool failed = false;
  QString title;
  QString time;

  static HistoryRowModel describe(const keystore::KeystoreAddresses& wallet,
                                  const data::CoinServiceInfo& coin,
                                  const db::HistoryData& history);
};

}  // namespace zw::home
