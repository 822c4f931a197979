#include "extinterface/message.h"

namespace zw::extinterface {

Message::Message(std::optional<std::string> zorId, std::optional<std::string> timestamp,
                 std::optional<std::string> nonce)
    : zorId_(std::move(zorId)), timestamp_(std::move(timestamp)), nonce_(std::move(nonce)) {}

Message Message::fromJson(const Json& json) {
  json::requireObject(json, "message");
  auto zorId = json::readText(json, "zorId");
  auto timestamp = json::readText(json, "timestamp");
  auto nonce = json::readText(json, "nonce");
  return Message(std::move(zorId), std::move(timestamp), std::move(nonce));
}

Json Message::toJson() const {
  Json out = Json::object();
  out["zorId"] = json::orNull(zorId_);
  out["timestamp"] = json::orNull(timestamp_);
  out["nonce"] = json::orNull(nonce_);
  return out;
}

// Uses the members, not zorId() and timestamp(), whose defaults would change the signed text. A
// zorId "0x1" and timestamp "5" without a nonce give "0x15null".
std::string Message::serializeValue() const {
  return zorId_.value_or("null") + timestamp_.value_or("null") + nonce_.value_or("null");
}

Message Message::returnMessage() const { return Message(zorId_, timestamp_, std::nullopt); }

}  // namespace zw::extinterface
