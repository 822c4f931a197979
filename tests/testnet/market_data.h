#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "testnet/test_network.h"

namespace zw::testnet {

// The market-data service: GET /api/v3/coins/markets?vs_currency=..&ids=a,b
// answers a list of market items, one per known id in the order asked (an id
// asked twice is answered once, an unknown one not at all), priced in the
// asked currency.
class MarketData : public RouteModule {
 public:
  static constexpr const char* kMarketsPath = "/api/v3/coins/markets";

  explicit MarketData(TestNetwork& network);

  std::string origin() const { return network_.origin(); }

  void setPrice(const std::string& id, const std::string& symbol, const std::string& currency,
                double price);

 private:
  TestNetwork& network_;
  mutable std::mutex mutex_;
  std::map<std::string, std::string> symbols_;
  std::map<std::pair<std::string, std::string>, double> prices_;
};

}  // namespace zw::testnet
