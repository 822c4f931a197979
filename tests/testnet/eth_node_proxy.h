#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "chain_client/http/http_client.h"
#include "testnet/json_rpc_endpoint.h"

namespace zw::testnet {

// An Ethereum node on the test network that passes every call on to a real
// node (ganache) and its answer back, so that tests see each call the wallet
// makes, can add the network's reply delay, and can answer single calls
// themselves (overrides of JsonRpcEndpoint, building on forward()).
class EthNodeProxy : public JsonRpcEndpoint {
 public:
  EthNodeProxy(TestNetwork& network, std::string upstreamUrl, std::string path = "/eth");

  // The upstream node's reply to this request object, as it came.
  nlohmann::json forward(const nlohmann::json& request) const;

  // An override that answers the calls `matches` picks with `reply(request)`
  // and forwards every other call.
  RpcOverride answerWhen(std::function<bool(const nlohmann::json& request)> matches,
                         std::function<nlohmann::json(const nlohmann::json& request)> reply) const;

 private:
  const std::string upstreamUrl_;
  std::shared_ptr<chain::HttpClient> http_;
};

}  // namespace zw::testnet
