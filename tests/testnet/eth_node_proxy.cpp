/*
 * Registers one handler for each listed method; it wraps the parameters in a new JSON-RPC request,
 * posts that to the upstream node and unpacks the reply. Overrides from answerWhen() work on the
 * whole request instead and use the same forward().
 */
#include "testnet/eth_node_proxy.h"

#include <stdexcept>

namespace zw::testnet {
namespace {

constexpr const char* kForwardedMethods[] = {
    "eth_getBalance",        "eth_call",           "eth_chainId",
    "eth_blockNumber",       "eth_gasPrice",       "eth_estimateGas",
    "eth_getTransactionCount", "eth_sendRawTransaction", "eth_sendTransaction",
    "eth_getTransactionReceipt", "eth_getCode",    "net_version",
};

}  // namespace

EthNodeProxy::EthNodeProxy(TestNetwork& network, std::string upstreamUrl, std::string path)
    : JsonRpcEndpoint(network, std::move(path)),
      upstreamUrl_(std::move(upstreamUrl)),
      http_(chain::HttpClient::create()) {
  for (const char* name : kForwardedMethods) {
    method(name, [this, name](const nlohmann::json& params) {
      const nlohmann::json reply =
          forward({{"jsonrpc", "2.0"}, {"id", 1}, {"method", name}, {"params", params}});
      // An upstream error is thrown on with its code and message, with defaults for missing ones.
      // An "error" that is null counts as success.
      if (reply.contains("error") && !reply["error"].is_null()) {
        throw RpcFailure(reply["error"].value("code", -32000),
                         reply["error"].value("message", std::string("error")));
      }
      return reply.value("result", nlohmann::json(nullptr));
    });
  }
}

nlohmann::json EthNodeProxy::forward(const nlohmann::json& request) const {
  const chain::HttpResponse response =
      http_->post(upstreamUrl_, request.dump(), {{"Content-Type", "application/json"}});
  // A JSON-RPC error that comes with status 200 passes here and is left to the caller.
  if (response.status != 200) {
    throw std::runtime_error("upstream node answered " + std::to_string(response.status));
  }
  return nlohmann::json::parse(response.body);
}

RpcOverride EthNodeProxy::answerWhen(
    std::function<bool(const nlohmann::json& request)> matches,
    std::function<nlohmann::json(const nlohmann::json& request)> reply) const {
  // The override keeps a pointer to this proxy, so the proxy must outlive it.
  return {[this, matches = std::move(matches), reply = std::move(reply)](const nlohmann::json& request) {
    nlohmann::json answer = matches(request) ? reply(request) : forward(request);
    // The caller's id replaces the one in the answer, so `reply` need not set it.
    answer["id"] = request.value("id", nlohmann::json(nullptr));
    return Fault{Fault::Kind::Answer, Reply::json(answer)};
  }};
}

}  // namespace zw::testnet
