/*
 * Serves a price list from two maps: id to symbol, which decides whether an id is known, and (id,
 * currency) to price. setPrice fills both under the mutex that the request handler holds while it
 * builds its list. Currencies are lower-cased on both sides, while ids must match as written.
 */
#include "testnet/market_data.h"

#include <cctype>
#include <set>

namespace zw::testnet {
MarketData::MarketData(TestNetwork& network) : network_(network) {
  network_.route("GET", kMarketsPath, [this](const RecordedRequest& request) {
    const std::string currency = asciiLower(request.queryValue("vs_currency"));
    if (currency.empty()) return Reply::json({{"error", "Missing parameter vs_currency"}}, 400);
    nlohmann::json items = nlohmann::json::array();
    std::set<std::string> answered;
    const std::string ids = request.queryValue("ids");
    std::lock_guard lock(mutex_);
    std::size_t start = 0;
    // The bound includes ids.size() so that the last piece is handled too. For "a,b" start goes 0,
    // 2, then 4, which is past the size of 3 and ends the loop.
    while (start <= ids.size()) {
      const std::size_t comma = ids.find(',', start);
      const std::string id =
          ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
      start = comma == std::string::npos ? ids.size() + 1 : comma + 1;
      const auto symbol = symbols_.find(id);
      // Only known ids reach the insert, so answered.size() below is the item's 1-based place in
      // the reply.
      if (symbol == symbols_.end() || !answered.insert(id).second) continue;
      // A known id without a price in this currency is still listed, with a null price.
      const auto price = prices_.find({id, currency});
      items.push_back({{"id", id},
                       {"symbol", symbol->second},
                       {"name", id},
                       {"image", "https://img.invalid/" + id + ".png"},
                       {"current_price", price == prices_.end() ? nlohmann::json(nullptr)
                                                                : nlohmann::json(price->second)},
                       {"market_cap", 1000000},
                       {"market_cap_rank", static_cast<int>(answered.size())},
                       {"last_updated", "2024-01-01T00:00:00.000Z"}});
    }
    return Reply::json(items);
  });
}

void MarketData::setPrice(const std::string& id, const std::string& symbol,
                          const std::string& currency, double price) {
  std::lock_guard lock(mutex_);
  symbols_[id] = symbol;
  prices_[{id, asciiLower(currency)}] = price;
}

}  // namespace zw::testnet
