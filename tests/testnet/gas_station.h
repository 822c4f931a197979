#pragma once

#include <mutex>
#include <nlohmann/json.hpp>

#include "testnet/test_network.h"

namespace zw::testnet {

// The Ethereum gas-price service: GET /json/ethgasAPI.json answers the
// prices (tenths of a gwei) and waits (minutes) set here. A refusal is
// injected with the network's faults.
class GasStation : public RouteModule {
 public:
  static constexpr const char* kPath = "/json/ethgasAPI.json";

  explicit GasStation(TestNetwork& network);

  // The reply's body; the default asks 1, 2, 3 and 4 gwei, waits 10, 2, 1
  // and 0.5 minutes.
  void setReply(nlohmann::json body);
  static nlohmann::json defaultReply();

 private:
  mutable std::mutex mutex_;
  nlohmann::json reply_;
};

}  // namespace zw::testnet
