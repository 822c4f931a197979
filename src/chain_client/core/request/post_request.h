#pragma once

#include <exception>
#include <functional>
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

// How a call started with startJsonRpc ends: the reply body of a 200
// response, or the failure postJsonRpc would have thrown.
using RpcBodyDone = std::function<void(std::string body, std::exception_ptr failure)>;

// postJsonRpc without waiting: `done` runs on the HTTP client's own thread
// when the reply is in, or at once when the request cannot start. Nothing
// is thrown.
void startJsonRpc(zw::LogChannel channel, const Uri& uri, std::string_view method,
                  const nlohmann::ordered_json& params, const std::shared_ptr<HttpClient>& client,
                  RpcBodyDone done);
// The same at a node URL not parsed yet: a URL that does not parse
// (UriFormatError) is handed to `done` at once.
void startJsonRpc(zw::LogChannel channel, const std::string& nodeUri, std::string_view method,
                  const nlohmann::ordered_json& params, const std::shared_ptr<HttpClient>& client,
                  RpcBodyDone done);

// The chain client's copy, logging to its own channel.
std::string postRequest(const Uri& uri, std::string_view method,
                        const nlohmann::ordered_json& params,
                        const std::shared_ptr<HttpClient>& client);

}  // namespace zw::chain
