/*
 * Forwards to the shared postJsonRpc() with the log channel fixed to Web3Eth, and returns its text
 * unchanged.
 */
#include "chain_client/eth/core/request/post_request.h"

namespace zw::chain::eth {

std::string postRequest(const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client) {
  return postJsonRpc(zw::LogChannel::Web3Eth, uri, method, params, client);
}

}  // namespace zw::chain::eth
