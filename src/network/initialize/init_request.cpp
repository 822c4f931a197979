/*
 * Builds the start-up request. Process-wide values are copied into an Installation, from there
 * into the members, and toJson writes those under their wire keys. The body is therefore fixed at
 * construction, while url() looks up the server list on each call and follows a list loaded later.
 * The User-Agent must exist before an installation is taken, and the server list before the
 * address is asked for.
 */
#include "network/initialize/init_request.h"

#include "common/locale_platform.h"
#include "network/initialize/api_list.h"
#include "network/initialize/user_agent.h"

namespace zw::net {

InitRequest::Installation InitRequest::Installation::current() {
  // Taken once, so the version, build and device values come from the same snapshot.
  const AppInfo app = appInfo();
  Installation installation;
  installation.appOs = app.device.os;
  installation.appVersion = app.appVersion;
  installation.appBuildNumber = app.appBuildNumber;
  installation.formedLocaleName = LocalePlatform::formedLocaleName();
  installation.deviceCode = generateCode();
  installation.checkToken = std::string(kCheckToken);
  installation.osVersion = app.osVersion;
  installation.deviceModel = app.device.model;
  installation.deviceName = app.device.name;
  installation.deviceCompany = app.device.company;
  return installation;
}

InitRequest::InitRequest(std::string pushToken) : InitRequest(Installation::current(), std::move(pushToken)) {}

// Works from the given values alone, without process-wide state. appOs fills both appOs_ and
// deviceOs_, so "v_app_os" and "v_device_os" carry the same text.
InitRequest::InitRequest(const Installation& installation, std::string pushToken)
    : appOs_(installation.appOs),
      appVersion_(installation.appVersion),
      appCode_(installation.appBuildNumber),
      countryCode_(countryCode(installation.formedLocaleName)),
      deviceCode_(installation.deviceCode),
      checkToken_(installation.checkToken),
      deviceOs_(installation.appOs),
      deviceOsVersion_(installation.osVersion),
      deviceModel_(installation.deviceModel),
      deviceName_(installation.deviceName),
      deviceCompany_(installation.deviceCompany),
      pushToken_(std::move(pushToken)) {}

std::string InitRequest::countryCode(std::string_view formedLocaleName) {
  auto separator = formedLocaleName.find('_');
  if (separator == std::string_view::npos) return "";
  // Takes what follows the first "_": in "ko_KR" it stands at 2, so "KR" is cut out and becomes
  // "kr". A name ending in "_" gives an empty text.
  std::string country(formedLocaleName.substr(separator + 1));
  // ASCII arithmetic does not depend on the process locale, as tolower does.
  for (char& c : country)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return country;
}

// The path brings its own slash and is joined without any adjustment of the configured address.
std::string InitRequest::url() const { return zorVaneApi().service.api + kPath; }

Json InitRequest::toJson() const {
  Json json = Json::object();
  json["v_app_os"] = appOs_;
  json["v_app_version"] = appVersion_;
  json["v_app_code"] = appCode_;
  json["v_country_code"] = countryCode_;
  json["v_device_code"] = deviceCode_;
  json["check_token"] = checkToken_;
  json["v_device_os"] = deviceOs_;
  json["v_device_os_version"] = deviceOsVersion_;
  json["v_device_model"] = deviceModel_;
  json["v_device_name"] = deviceName_;
  json["v_device_company"] = deviceCompany_;
  json["v_zorid"] = zorId_;
  json["v_push_token"] = pushToken_;
  return json;
}

}  // namespace zw::net
