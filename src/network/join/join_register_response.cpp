/*
 * Converts the registration reply between JSON and its two optional members, leaving the nested
 * citizen record to join::Result in both directions.
 */
#include "network/join/join_register_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRegisterRecord = "JoinRegisterResponse";
}

JoinRegisterResponse JoinRegisterResponse::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kRegisterRecord);
  std::optional<join::Result> result;
  if (const Json* value = json::readObject(object, "result"))
    result = join::Result::fromJson(*value);
  return JoinRegisterResponse(json::readText(object, "message"), std::move(result));
}

Json JoinRegisterResponse::toJson() const {
  Json json = Json::object();
  json["message"] = json::orNull(message_);
  // A missing result is written as an explicit null, so both keys are in the output.
  json["result"] = result_ ? result_->toJson() : Json(nullptr);
  return json;
}

}  // namespace zw::net
