#include "extinterface/message.h"

namespace zw::extinterface {

using data::orNull;
using data::readText;

Message::Message(std::optional<std::string> zorId, std::optional<std::string> timestamp,
                 std::optional<std::string> nonce)
    : zorId_(std::move(zorId)), timestamp_(std::move(timestamp)), nonce_(std::move(nonce)) {}

Message Message::fromJson(const Json& json) {
  data::requireObject(json, "message");
  auto zorId = readText(json, "zorId");
  auto timestamp = readText(json, "timestamp");
  auto nonce = readText(json, "nonce");
  return Message(std::move(zorId), std::move(timestamp), std::move(nonce));
}

Json Message::toJson() const {
  Json out = Json::object();
  out["zorId"] = orNull(zorId_);
  out["timestamp"] = orNull(timestamp_);
  out["nonce"] = orNull(nonce_);
  return out;
}

std::string Message::serializeValue() const {
  return zorId_.value_or("null") + timestamp_.value_or("null") + nonce_.value_or("null");
}

Message Message::returnMessage() const { return Message(zorId_, timestamp_, std::nullopt); }

}  // namespace zw::extinterface
