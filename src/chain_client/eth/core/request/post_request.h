#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "chain_client/core/request/post_request.h"

namespace zw::chain::eth {

// The Ethereum client's copy of the JSON-RPC POST: the same exchange as the
// chain client's, written to the Ethereum client's debug log.
std::string postRequest(const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client);

}  // namespace zw::chain::eth
