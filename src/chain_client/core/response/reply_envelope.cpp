/*
 * Takes a JSON-RPC reply apart in steps that each stand alone. parseObject turns the body into an
 * object, the member readers pick one field from it and supply a default, and the last two
 * functions check or convert the raw result. Wrong shapes surface as exceptions, while a missing
 * or null member is an ordinary outcome.
 */
#include "chain_client/core/response/reply_envelope.h"

#include "chain_client/utils/json_format_error.h"

namespace zw::chain::reply {

nlohmann::json parseObject(std::string_view text) {
  nlohmann::json value;
  try {
    value = json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Rethrown so that callers see one type for text that is not JSON; the parser's own message is
    // kept.
    throw JsonFormatError(std::string("Invalid JSON: ") + e.what());
  }
  json::requireObject(value, "A JSON-RPC reply");
  return value;
}

nlohmann::json id(const nlohmann::json& object) {
  const nlohmann::json* value = json::find(object, "id");
  return value ? *value : nlohmann::json(0);
}

std::string version(const nlohmann::json& object) {
  return json::readText(object, "jsonrpc", "2.0");
}

const nlohmann::json* rawResult(const nlohmann::json& object) {
  return json::find(object, "result");
}

std::optional<JsonRpcError> error(const nlohmann::json& object) {
  const nlohmann::json* value = json::find(object, "error");
  // A null "error" counts as success, but an empty object is still an error, with code 0 and
  // "unknown error".
  if (value == nullptr) return std::nullopt;
  json::requireObject(*value, "\"error\"");
  return JsonRpcError(json::readInteger(*value, "code", 0),
                      json::readText(*value, "message", "unknown error"));
}

std::string revertText(const nlohmann::json& raw) {
  if (!raw.is_string()) {
    // Checked before get(), which would otherwise throw the JSON library's own exception type.
    throw JsonTypeError(std::string("\"result\" must be a string, not ") + raw.type_name());
  }
  return raw.get<std::string>();
}

void requireRecord(const nlohmann::json& raw) { json::requireObject(raw, "\"result\""); }

}  // namespace zw::chain::reply
