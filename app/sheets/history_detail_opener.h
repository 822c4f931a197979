#pragma once

#include <qcoro/qcorotask.h>

#include <string>

#include "data/coin_service_info.h"
#include "database/personalize_db.h"
#include "keystore/keystore.h"
#include "sheets/history_detail_bottom_widget.h"

namespace zw::sheets {

// What a tapped history row does before the sheet shows: it reads the
// network coin of the row's chain from the services database (on a worker)
// and makes the sheet for the coin, the wallet and the row. The caller shows
// it and owns it. A coin list without the network coin still opens the
// sheet, with a network coin that knows only its identifier.
class HistoryDetailOpener {
 public:
  // The network coin of a currency identifier's chain: "000000000001",
  // "010000000002" or "020000000003" for the prefixes "00", "01", "02";
  // the identifier itself for any other.
  static std::string networkCoinId(const std::string& currencyId);
  // The network coin of a currency identifier's chain from the coin list, or
  // one that knows only its identifier. Reads the database: on a worker.
  static data::CoinServiceInfo readNetworkCoin(const std::string& currencyId);

  static QCoro::Task<HistoryDetailBottomWidget*> open(data::CoinServiceInfo coin,
                                                      keystore::Keystore keystore,
                                                      db::HistoryData history);
};

}  // namespace zw::sheets
