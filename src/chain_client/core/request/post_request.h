#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "chain_client/core/request/rpc_status_error.h"
#include "chain_client/http/http_client.h"
#include "chain_client/http/uri.h"
#include "common/log.h"

namespace zw::chain {

// Posts one JSON-RPC call to `uri` and returns the reply body of a 200
// response. With a client the request goes through it; without one, through
// a client made for this request alone. Transport failures reach the caller
// as HttpError; any other status fails with RpcStatusError ("Failed to load
// post"). The exchange is written to `channel`'s debug log.
std::string postJsonRpc(zw::LogChannel channel, const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client);

// The chain client's copy, logging to its own channel.
std::string postRequest(const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client);

}  // namespace zw::chain
