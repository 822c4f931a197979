/*
 * Converts the send-sign answer between JSON and a value. Reading checks for an object first,
 * takes the two texts, then lets Vesk and Certificate parse their nested objects. The result is
 * built last, so an exception from any step leaves no partly filled one.
 */
#include "extinterface/send_sign_result.h"

namespace zw::extinterface {

SendSignResult::SendSignResult(std::optional<std::string> serviceId,
                               std::optional<std::string> authKey, Vesk singleVesk,
                               Vesk massVesk, Certificate certificate)
    : serviceId_(std::move(serviceId)),
      authKey_(std::move(authKey)),
      singleVesk_(std::move(singleVesk)),
      massVesk_(std::move(massVesk)),
      certificate_(std::move(certificate)) {}

SendSignResult SendSignResult::fromJson(const Json& json) {
  json::requireObject(json, "send-sign result");
  auto serviceId = json::readText(json, "serviceId");
  auto authKey = json::readText(json, "authKey");
  // Both orders are parsed at once, so a wrongly typed "ztk" in either fails the whole answer. The
  // elements of "unsignedRawTxs" are not checked yet; that waits until the list is read.
  auto single = Vesk::fromJson(json::readNested(json, "singleVesk"));
  auto mass = Vesk::fromJson(json::readNested(json, "massVesk"));
  auto certificate = Certificate::fromJson(json::readNested(json, "certificate"));
  return SendSignResult(std::move(serviceId), std::move(authKey), std::move(single),
                        std::move(mass), std::move(certificate));
}

Json SendSignResult::toJson() const {
  Json out = Json::object();
  out["serviceId"] = json::orNull(serviceId_);
  out["authKey"] = json::orNull(authKey_);
  out["singleVesk"] = singleVesk_.toJson();
  out["massVesk"] = massVesk_.toJson();
  out["certificate"] = certificate_.toJson();
  return out;
}

}  // namespace zw::extinterface
