#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zw::net {

// The Ethereum side of a network's server list.
struct EthereumApi {
  struct EthScan {
    std::string scan;  // explorer programming interface
    std::string contractScan;
  };
  struct EthPrice {
    std::string ethPrice;
  };
  struct Infura {
    std::string infuraApi;
    std::string infuraJsonRpc;  // the Ethereum node's JSON-RPC address
  };

  EthScan scan;
  EthPrice ethPrice;
  Infura infura;

  // From the "ethereum" object of the asset; as ZorVaneApi::fromJson.
  static EthereumApi fromJson(const nlohmann::json& object);
  // Flat, for the log line: "scan", "contractScan", "ethPrice", "infuraApi", "infuraJsonRpc".
  nlohmann::ordered_json toJson() const;
};

}  // namespace zw::net
