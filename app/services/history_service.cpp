/*
 * Looks coins up in the stored coin list and parses the matching row's JSON, all within one
 * pool-lane job per request. A network coin is found by first reducing the currency identifier to
 * that of its chain, a token by its contract.
 */
#include "services/history_service.h"

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "database/db_config.h"

namespace zw::services {

// Only the first two characters count: "0100000000ab" gives "010000000002", and a network coin's
// own identifier maps to itself.
std::string HistoryService::networkCoinId(const std::string& currencyId) {
  if (currencyId.starts_with("00")) return "000000000001";
  if (currencyId.starts_with("01")) return "010000000002";
  if (currencyId.starts_with("02")) return "020000000003";
  return currencyId;
}

QCoro::Task<data::CoinServiceInfo> HistoryService::networkCoin(std::string currencyId) {
  auto read = [networkId = networkCoinId(currencyId)] {
    const auto row = db::serviceDb()->findCoinInfo(networkId).getSingleOrNull();
    data::CoinServiceInfo networkCoin;
    if (row) {
      networkCoin = data::CoinServiceInfo::fromJson(zw::json::parse<zw::Json>(row->body));
    } else {
      networkCoin.currencyId = networkId;
    }
    return networkCoin;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

QCoro::Task<std::optional<data::CoinServiceInfo>> HistoryService::tokenCoin(std::string contract) {
  auto read = [contract = std::move(contract)]() -> std::optional<data::CoinServiceInfo> {
    const auto row = db::serviceDb()->findCoinInfoByContract(contract).getSingleOrNull();
    if (!row) return std::nullopt;
    return data::CoinServiceInfo::fromJson(zw::json::parse<zw::Json>(row->body));
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

}  // namespace zw::services
