#include "chain_client/core/response/reply_envelope.h"

#include "chain_client/utils/json_fields.h"

namespace zw::chain::reply {

nlohmann::json parseObject(std::string_view text) {
  nlohmann::json value = jsonfield::parse(text);
  jsonfield::requireObject(value, "A JSON-RPC reply");
  return value;
}

nlohmann::json id(const nlohmann::json& object) {
  const nlohmann::json* value = jsonfield::find(object, "id");
  return value ? *value : nlohmann::json(0);
}

std::string version(const nlohmann::json& object) {
  return jsonfield::text(object, "jsonrpc", "2.0");
}

const nlohmann::json* rawResult(const nlohmann::json& object) {
  return jsonfield::find(object, "result");
}

std::optional<JsonRpcError> error(const nlohmann::json& object) {
  const nlohmann::json* value = jsonfield::find(object, "error");
  if (value == nullptr) return std::nullopt;
  jsonfield::requireObject(*value, "\"error\"");
  return JsonRpcError(jsonfield::integer(*value, "code", 0),
                      jsonfield::text(*value, "message", "unknown error"));
}

std::string revertText(const nlohmann::json& raw) {
  if (!raw.is_string()) {
    throw JsonTypeError(std::string("\"result\" must be a string, not ") + raw.type_name());
  }
  return raw.get<std::string>();
}

void requireRecord(const nlohmann::json& raw) { jsonfield::requireObject(raw, "\"result\""); }

}  // namespace zw::chain::reply
