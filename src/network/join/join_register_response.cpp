#include "network/join/join_register_response.h"

namespace zw::net {

namespace {
constexpr std::string_view kRecord = "JoinRegisterResponse";
}

JoinRegisterResponse JoinRegisterResponse::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  std::optional<join::Result> result;
  if (const data::Json* value = data::readObject(object, "result")) result = join::Result::fromJson(*value);
  return JoinRegisterResponse(data::readText(object, "message"), std::move(result));
}

data::Json JoinRegisterResponse::toJson() const {
  data::Json json = data::Json::object();
  json["message"] = data::orNull(message_);
  json["result"] = result_ ? result_->toJson() : data::Json(nullptr);
  return json;
}

}  // namespace zw::net
