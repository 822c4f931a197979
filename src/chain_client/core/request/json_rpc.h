#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

namespace zw::chain {

// The next request id of the process: 1 for the first request, then 2, ...
// Shared by the chain client and the Ethereum client; never reset.
int64_t nextId();

// {"id", "jsonrpc": "2.0", "method", "params"} in this order, drawing an id.
nlohmann::ordered_json jsonrpc(std::string_view method, nlohmann::ordered_json params);

}  // namespace zw::chain
