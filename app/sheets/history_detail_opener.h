#pragma once

#include <qcoro/qcorotask.h>

#include <string>

#include "data/coin_service_info.h"
#include "database/personalize_records.h"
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
  static QCoro::Task<HistoryDetailBottomWidget*> open(data::CoinServiceInfo coin,
                                                      keystore::Keystore keystore,
                                                      db::HistoryData history);
};

}  // namespace zw::sheets
