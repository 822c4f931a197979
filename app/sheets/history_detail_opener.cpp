/*
 * Fetches the network coin first, then builds the controller and the sheet around it.
 */
#include "sheets/history_detail_opener.h"

#include "services/history_service.h"

namespace zw::sheets {

// The arguments are taken by value because they must last across the wait.
QCoro::Task<HistoryDetailBottomWidget*> HistoryDetailOpener::open(data::CoinServiceInfo coin,
                                                                  keystore::Keystore keystore,
                                                                  db::HistoryData history) {
  // Reads coin.currencyId before coin is moved into the controller below.
  data::CoinServiceInfo networkCoin =
      co_await services::HistoryService::networkCoin(coin.currencyId.value_or(""));
  auto* controller = new HistoryDetailController(std::move(networkCoin), std::move(coin),
                                                 std::move(keystore), std::move(history));
  co_return new HistoryDetailBottomWidget(controller);
}

}  // namespace zw::sheets
