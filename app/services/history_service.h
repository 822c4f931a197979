#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>

#include "data/coin_service_info.h"

namespace zw::services {

// What the history detail and the send sheet look up in the coin list,
// read on the pool lane and parsed there; each resumes on the thread that
// awaited it.
class HistoryService {
 public:
  // The network coin of a currency identifier's chain ("000000000001",
  // "010000000002" or "020000000003" for the prefixes "00", "01", "02"; the
  // identifier itself for any other) from the coin list, or one that knows
  // only its identifier when the list does not hold it.
  static std::string networkCoinId(const std::string& currencyId);
  static QCoro::Task<data::CoinServiceInfo> networkCoin(std::string currencyId);
  // The coin of a token contract (hex without "0x"); nothing when the coin
  // list does not hold it.
  static QCoro::Task<std::optional<data::CoinServiceInfo>> tokenCoin(std::string contract);
};

}  // namespace zw::services
