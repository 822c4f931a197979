#include "network/join/join_register_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "JoinRegisterResponse";
}

JoinRegisterResponse JoinRegisterResponse::fromJson(const Json& json) {
  using namespace json_fields;
  const Json& object = requireObject(json, kRecord);
  std::optional<join::Result> result;
  if (const Json* value = optObject(object, "result", kRecord)) result = join::Result::fromJson(*value);
  return JoinRegisterResponse(optText(object, "message", kRecord), std::move(result));
}

Json JoinRegisterResponse::toJson() const {
  Json json = Json::object();
  json["message"] = json_fields::orNull(message_);
  json["result"] = result_ ? result_->toJson() : Json(nullptr);
  return json;
}

}  // namespace zw::net
