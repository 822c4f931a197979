/*
 * Reads the "zorvane" object of a server list into nested records and writes them out flat for the
 * log. The two directions use different key names, so the output of toJson is not input for
 * fromJson.
 */
#include "network/initialize/zor_vane_api.h"

#include "network/initialize/api_json.h"

namespace zw::net {

ZorVaneApi ZorVaneApi::fromJson(const nlohmann::json& object) {
  if (!object.is_object()) throw ApiListError("server list: \"zorvane\" is not an object");
  ZorVaneApi api;
  // The asset's "service" is the registration service and its "api" the
  // application service; the names cross on purpose.
  api.ca.service = detail::textAt(object, "service");
  api.ca.registrationEmail = detail::textAt(object, "registrationEmail");
  api.service.api = detail::textAt(object, "api");
  api.scan.scan = detail::textAt(object, "scan");
  api.scan.ztkScan = detail::textAt(object, "ztkScan");
  api.bgw.bgwApi = detail::textAt(object, "bgwApi");
  api.bgw.bgwJsonRpc = detail::textAt(object, "bgwJsonRpc");
  return api;
}

// Here "service" holds the application address, which fromJson takes from "api", and the
// registration address goes under "ca". The registration email is left out.
nlohmann::ordered_json ZorVaneApi::toJson() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["ca"] = ca.service;
  out["service"] = service.api;
  out["scan"] = scan.scan;
  out["ztkScan"] = scan.ztkScan;
  out["bgwApi"] = bgw.bgwApi;
  out["bgwJsonRpc"] = bgw.bgwJsonRpc;
  return out;
}

}  // namespace zw::net
