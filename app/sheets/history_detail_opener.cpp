#include "sheets/history_detail_opener.h"

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "database/db_config.h"

namespace zw::sheets {

std::string HistoryDetailOpener::networkCoinId(const std::string& currencyId) {
  if (currencyId.starts_with("00")) return "000000000001";
  if (currencyId.starts_with("01")) return "010000000002";
  if (currencyId.starts_with("02")) return "020000000003";
  return currencyId;
}

data::CoinServiceInfo HistoryDetailOpener::readNetworkCoin(const std::string& currencyId) {
  const std::string networkId = networkCoinId(currencyId);
  const auto row = db::serviceDb()->findCoinInfo(networkId).getSingleOrNull();
  data::CoinServiceInfo networkCoin;
  if (row) {
    networkCoin = data::CoinServiceInfo::fromJson(zw::json::parse<zw::Json>(row->body));
  } else {
    networkCoin.currencyId = networkId;
  }
  return networkCoin;
}

QCoro::Task<HistoryDetailBottomWidget*> HistoryDetailOpener::open(data::CoinServiceInfo coin,
                                                                  keystore::Keystore keystore,
                                                                  db::HistoryData history) {
  const std::string currencyId = coin.currencyId.value_or("");
  auto read = [currencyId] { return readNetworkCoin(currencyId); };
  data::CoinServiceInfo networkCoin = co_await bridge::Tasks::run(bridge::Lane::Pool, read);
  auto* controller = new HistoryDetailController(std::move(networkCoin), std::move(coin),
                                                 std::move(keystore), std::move(history));
  co_return new HistoryDetailBottomWidget(controller);
}

}  // namespace zw::sheets
