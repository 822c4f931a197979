/*
 * Turns the flat "ethereum" object of a server list into grouped records and flattens them again
 * for the log. A missing or null entry becomes an empty text and is written back as "", so the
 * output has the same five keys in the same order each time.
 */
#include "network/initialize/ethereum_api.h"

#include "network/initialize/api_json.h"

namespace zw::net {

EthereumApi EthereumApi::fromJson(const nlohmann::json& object) {
  // Looking up a key in a non-object finds nothing, so without this test an array would pass as a
  // record of empty texts.
  if (!object.is_object()) throw ApiListError("server list: \"ethereum\" is not an object");
  EthereumApi api;
  api.scan.scan = detail::textAt(object, "scan");
  api.scan.contractScan = detail::textAt(object, "contractScan");
  api.ethPrice.ethPrice = detail::textAt(object, "ethPrice");
  api.infura.infuraApi = detail::textAt(object, "infuraApi");
  api.infura.infuraJsonRpc = detail::textAt(object, "infuraJsonRpc");
  return api;
}

nlohmann::ordered_json EthereumApi::toJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["scan"] = scan.scan;
  out["contractScan"] = scan.contractScan;
  out["ethPrice"] = ethPrice.ethPrice;
  out["infuraApi"] = infura.infuraApi;
  out["infuraJsonRpc"] = infura.infuraJsonRpc;
  return out;
}

}  // namespace zw::net
