/*
 * Converts the partner's nonce answer between JSON and a value, leaving the nested message and
 * signature to the parsers of their own types.
 */
#include "extinterface/nonce_result.h"

namespace zw::extinterface {

NonceResult::NonceResult(std::optional<std::string> serviceId, Message message, Certificate sign)
    : serviceId_(std::move(serviceId)), message_(std::move(message)), sign_(std::move(sign)) {}

NonceResult NonceResult::fromJson(const Json& json) {
  json::requireObject(json, "nonce result");
  // The service id is kept as received, absent included; it is not compared with kCommonServiceId
  // here.
  auto serviceId = json::readText(json, "serviceId");
  auto message = Message::fromJson(json::readNested(json, "message"));
  auto sign = Certificate::fromJson(json::readNested(json, "sign"));
  return NonceResult(std::move(serviceId), std::move(message), std::move(sign));
}

Json NonceResult::toJson() const {
  Json out = Json::object();
  out["serviceId"] = json::orNull(serviceId_);
  out["message"] = message_.toJson();
  out["sign"] = sign_.toJson();
  return out;
}

}  // namespace zw::extinterface
