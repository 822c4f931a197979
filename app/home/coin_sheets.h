#pragma once

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
#include "keystore/keystore.h"

namespace zw::home {

// The sheets a coin's detail opens, each resolving when it closes.
namespace coin_sheets {

// The network coin of the coin's chain, read from the coin list on a
// worker; nothing for a chain without one or a coin list without it.
QCoro::Task<std::optional<data::CoinServiceInfo>> networkCoinOf(data::CoinServiceInfo coin);
// The send or the receive sheet wired on the window of `from`; a toast
// says so when none is wired.
QCoro::Task<void> openSend(const QWidget* from, data::CoinServiceInfo coin,
                           keystore::Keystore keystore);
QCoro::Task<void> openReceive(const QWidget* from, data::CoinServiceInfo coin,
                              keystore::Keystore keystore);
// The history detail sheet of one row.
QCoro::Task<void> openHistoryDetail(data::CoinServiceInfo coin, keystore::Keystore keystore,
                                    db::HistoryData history);

}  // namespace coin_sheets
}  // namespace zw::home
