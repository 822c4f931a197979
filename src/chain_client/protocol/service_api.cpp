/*
 * Carries the method groups' calls to the JSON-RPC layer, blocking through post or by callback
 * through start.
 */
#include "chain_client/protocol/service_api.h"

#include "chain_client/core/request/post_request.h"
#include "chain_client/protocol/web3_service.h"

namespace zw::chain {

std::string ServiceAPI::post(std::string_view method, nlohmann::ordered_json params) const {
  const Uri uri = Uri::parse(service_.nodeUri());
  return postRequest(uri, method, params, service_.client());
}

void ServiceAPI::start(std::string_view method, nlohmann::ordered_json params,
                       RpcBodyDone done) const {
  // The URL goes on as text, not as a parsed Uri, so no parse step here can throw at the caller.
  startJsonRpc(zw::LogChannel::Web3Zor, service_.nodeUri(), method, params, service_.client(), std::move(done));
}

}  // namespace zw::chain
