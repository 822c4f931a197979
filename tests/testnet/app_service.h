#pragma once

#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "testnet/test_network.h"

namespace zw::testnet {

// The application service's coin list: POST /coinlist answers
// {"service": [coin, ...]} with the coins set here, in their order.
// Error replies come from the network's fault injection on kCoinListPath.
class AppService : public RouteModule {
 public:
  static constexpr const char* kCoinListPath = "/coinlist";

  explicit AppService(TestNetwork& network);

  // The base URL the server list names ("<origin>"); the coin list is at
  // this followed by "/coinlist".
  std::string baseUrl() const { return network_.origin(); }

  void setCoins(nlohmann::json coins);

  // A coin record as the service writes it; a token gives its contract
  // without "0x", a network coin the empty text.
  static nlohmann::json coin(const std::string& currencyId, const std::string& symbol,
                             const std::string& networkSymbol, const std::string& contract = "",
                             const std::string& marketCapId = "");

 private:
  TestNetwork& network_;
  mutable std::mutex mutex_;
  nlohmann::json coins_ = nlohmann::json::array();
};

}  // namespace zw::testnet
