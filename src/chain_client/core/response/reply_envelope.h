#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "chain_client/core/response/json_rpc_error.h"

namespace zw::chain::reply {

// The steps of reading a reply that do not depend on its result type. All
// failures are JsonFormatError (not JSON) or JsonTypeError (wrong shape).

// The decoded body; it must be a JSON object.
nlohmann::json parseObject(std::string_view text);
// "id", or 0 when missing or null; any JSON type.
nlohmann::json id(const nlohmann::json& object);
// "jsonrpc", or "2.0" when missing or null; must be a string.
std::string version(const nlohmann::json& object);
// "result" when present and not null.
const nlohmann::json* rawResult(const nlohmann::json& object);
// "error": an object whose "code" is an integer (0 when missing or null) and
// "message" a string ("unknown error" when missing or null).
std::optional<JsonRpcError> error(const nlohmann::json& object);

// Result conversion of a text reply: the value must be a JSON string.
std::string revertText(const nlohmann::json& raw);
// Result check of a record reply: the value must be a JSON object.
void requireRecord(const nlohmann::json& raw);

}  // namespace zw::chain::reply
