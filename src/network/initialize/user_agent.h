#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "network/initialize/device_info.h"
#include "network/initialize/package_info.h"

namespace zw::net {

// Preference keys of the two device identifiers.
inline constexpr std::string_view kPrefUuid = "uuid";
inline constexpr std::string_view kPrefGenerateCode = "generate_code";

// The fixed "check_token" of every application-service request.
inline constexpr std::string_view kCheckToken = "4820";

// The system the program runs on, as the application service is told it
// ("Linux") and as the licences page shows it beside the version.
const char* appOsLabel();

// Everything but ASCII letters, digits, "_", "." and "," removed.
std::string sanitizeAppField(std::string_view text);

// The parts of the User-Agent, in the order they appear.
struct UserAgentParts {
  std::string runtime;  // "name/version" of the runtime
  std::string osName;   // lower case: "linux"
  std::string osVersion;
  std::string localeName;  // "ko_KR"
  unsigned cores = 0;
  std::string appName;
  std::string appVersion;
  std::string appBuildNumber;
  DeviceInfo device;
  std::string deviceGenCode;  // uuid "+" device code
};

// Lays the parts out; every part is cleaned with sanitizeHeaderField first,
// so no part can end the header or start another.
std::string buildUserAgent(const UserAgentParts& parts);

// Reads the device and package information and builds the User-Agent; runs
// at every configuration reset, after initConfig (it needs the preferences
// for the identifiers). The application name is "app" when sanitising leaves
// nothing of it. Every HTTP client made afterwards sends it by default.
void initUserAgent(const PackageInfo& package = PackageInfo::current());

// The User-Agent, logged as "CustomUserAgent : ..." on every call.
// Throws NotInitializedError before the first initUserAgent.
std::string getUserAgent();
// The sanitised package name. Throws NotInitializedError before initUserAgent.
std::string appName();

// The version-4 UUID kept under "uuid", created and stored on first use.
std::string uuid();
// The 9-character device code kept under "generate_code", created and
// stored on first use. Both need initConfig (the preferences store).
std::string generateCode();
// uuid() "+" generateCode(): the last part of the User-Agent.
std::string deviceGenCode();

// Fresh values of the two identifiers, from the secure random source: a
// version-4 UUID in its 36-character lower-case form, and 9 characters each
// drawn uniformly from "0"-"9", "A"-"Z", "a"-"z".
std::string newUuid();
std::string newDeviceCode();

// What the last initUserAgent read, for requests that describe the
// installation themselves. Throws NotInitializedError before it.
struct AppInfo {
  std::string appVersion;      // sanitised
  std::string appBuildNumber;  // sanitised
  DeviceInfo device;
  std::string osVersion;       // as the operating system reports it
};
AppInfo appInfo();

// A new map of the fields every application-service request carries, in
// this order: "v_app_os", "v_app_version", "v_app_code", "v_country_code",
// "v_device_code", "check_token". Callers add their own keys.
// Throws NotInitializedError before initUserAgent.
nlohmann::ordered_json defaultBody();

}  // namespace zw::net
