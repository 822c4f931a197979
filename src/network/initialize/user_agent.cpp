/*
 * Builds the User-Agent and the common request fields from device, package and locale data, and
 * keeps two device identifiers in the preferences. initUserAgent gathers its values in a local
 * State, makes the text the HTTP clients' default and then publishes the State under a mutex;
 * getUserAgent, appName, appInfo and defaultBody work on copies of it. The identifiers do not
 * depend on that State, so initUserAgent itself can fetch them through deviceGenCode.
 */
#include "network/initialize/user_agent.h"

#include <gnu/libc-version.h>
#include <sys/utsname.h>

#include <array>
#include <mutex>
#include <optional>
#include <thread>

#include "chain_client/crypto/secp256k1_context.h"
#include "chain_client/http/http_client_options.h"
#include "common/locale_platform.h"
#include "common/log.h"
#include "keystore/random_generator.h"
#include "network/config/configuration.h"

namespace zw::net {
namespace {

struct State {
  std::string userAgent;
  std::string appName;
  std::string appVersion;
  std::string appBuildNumber;
  DeviceInfo device;
  std::string osVersion;
};

// Guards g_state, which is empty until the first initUserAgent and is replaced whole by each later
// one.
std::mutex g_stateMutex;
std::optional<State> g_state;

// Serialises the first-use creation of the identifiers, so two callers never
// store two different values.
std::mutex g_identifierMutex;

// Copies under the lock, so a caller can go on using the result while initUserAgent replaces the
// original.
State currentState() {
  std::lock_guard lock(g_stateMutex);
  if (!g_state) throw config::NotInitializedError();
  return *g_state;
}

bool isAlphaNumeric(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Accepts the 8-4-4-4-12 layout, with dashes at indexes 8, 13, 18 and 23 and hex digits of either
// case elsewhere. The version digit is not checked.
bool isUuidText(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !isHex(text[i])) return false;
  }
  return true;
}

bool isDeviceCode(std::string_view text) {
  if (text.size() != 9) return false;
  for (const char c : text) {
    if (!isAlphaNumeric(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string makeUuid() { return keystore::RandomGenerator::uuid(); }

// Uniform in 0..122: bytes of 123 and above are drawn again.
unsigned char randomBelow123() {
  // A remainder would favour low values: 256 is 2 * 123 + 10, so byte % 123 would reach 0 to 9
  // three ways and the rest two.
  for (;;) {
    unsigned char byte = 0;
    chain::secureRandomBytes(&byte, 1);
    if (byte < 123) return byte;
  }
}

// Codes that are not letters or digits are drawn again, not mapped, which keeps the 62 accepted
// ones equally likely. The highest one needed is "z", 122.
std::string makeDeviceCode() {
  std::string code;
  while (code.size() < 9) {
    const unsigned char c = randomBelow123();
    if (isAlphaNumeric(c)) code.push_back(static_cast<char>(c));
  }
  return code;
}

// The stored identifier, or a new one stored in its place when the store has
// none or holds something that is not of the identifier's form (a hand-edited
// file must not reach a header).
std::string storedIdentifier(std::string_view key, bool (*valid)(std::string_view),
                             std::string (*create)()) {
  // Held across the read, the check and the write, so a second caller waits until the first has
  // stored its value.
  std::lock_guard lock(g_identifierMutex);
  const auto preferences = config::getSharedPreferences();
  if (std::optional<std::string> stored = preferences->getString(key); stored && valid(*stored)) {
    return *stored;
  }
  std::string fresh = create();
  preferences->setString(key, fresh);
  return fresh;
}

std::string operatingSystemVersion() {
  utsname un{};
  if (::uname(&un) != 0) return "unknown";
  return un.release;
}

// hardware_concurrency returns 0 when the count cannot be determined; that is reported as 1.
unsigned processorCount() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : n;
}

// Takes what follows the first underscore: "ko_KR" gives "KR", and a name without one gives the
// empty text.
std::string countryOf(const std::string& localeName) {
  const size_t underscore = localeName.find('_');
  return underscore == std::string::npos ? std::string() : localeName.substr(underscore + 1);
}

}  // namespace

// Chosen at compile time. __ANDROID__ is tested before __linux__ because Android builds define
// both.
const char* appOsLabel() {
#if defined(__ANDROID__)
  return "AOS";
#elif defined(__APPLE__)
  return "MacOS";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__linux__)
  return "Linux";
#elif defined(__Fuchsia__)
  return "Fuchsia";
#else
  return "Unknown";
#endif
}

// Spaces and the bytes of non-ASCII characters are dropped, not replaced: "My App" becomes
// "MyApp".
std::string sanitizeAppField(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (isAlphaNumeric(u) || c == '_' || c == '.' || c == ',') out.push_back(c);
  }
  return out;
}

// The layout is: runtime (linux; linux release; ko_KR; total cores 8;) app/version+build
// os:company(model-name) (uuid+code).
std::string buildUserAgent(const UserAgentParts& p) {
  const auto s = [](std::string_view text) { return sanitizeHeaderField(text); };
  std::string ua;
  ua += s(p.runtime);
  ua += " (" + s(p.osName) + "; " + s(p.osName) + " " + s(p.osVersion) + "; ";
  ua += s(p.localeName) + "; total cores " + std::to_string(p.cores) + ";) ";
  ua += s(p.appName) + "/" + s(p.appVersion) + "+" + s(p.appBuildNumber) + " ";
  ua += s(p.device.os) + ":" + s(p.device.company) + "(" + s(p.device.model) + "-" +
        s(p.device.name) + ") (";
  ua += s(p.deviceGenCode) + ")";
  return ua;
}

void initUserAgent(const PackageInfo& package) {
  State next;
  next.device = readLinuxDeviceInfo();
  next.appName = sanitizeAppField(package.appName);
  if (next.appName.empty()) next.appName = "app";
  next.appBuildNumber = sanitizeAppField(package.buildNumber);
  next.appVersion = sanitizeAppField(package.version);

  UserAgentParts parts;
  parts.runtime = std::string("glibc/") + gnu_get_libc_version();
  parts.osName = "linux";
  next.osVersion = operatingSystemVersion();
  parts.osVersion = next.osVersion;
  parts.localeName = LocalePlatform::formedLocaleName();
  parts.cores = processorCount();
  parts.appName = next.appName;
  parts.appVersion = next.appVersion;
  parts.appBuildNumber = next.appBuildNumber;
  parts.device = next.device;
  parts.deviceGenCode = deviceGenCode();
  next.userAgent = buildUserAgent(parts);

  // Clients made from now on (the chain clients' too) name the application
  // unless a request carries a User-Agent of its own.
  chain::HttpClientOptions options = chain::defaultHttpClientOptions();
  options.userAgent = next.userAgent;
  chain::setDefaultHttpClientOptions(std::move(options));

  // Taken only for the swap, so the reads above run without the lock, and an exception in them
  // leaves the earlier State in place.
  std::lock_guard lock(g_stateMutex);
  g_state = std::move(next);
}

std::string getUserAgent() {
  std::string ua = currentState().userAgent;
  logPrint(LogChannel::Main, "CustomUserAgent : " + ua);
  return ua;
}

std::string appName() { return currentState().appName; }

// Uses one snapshot, so the four values come from the same initUserAgent run.
AppInfo appInfo() {
  const State state = currentState();
  return {state.appVersion, state.appBuildNumber, state.device, state.osVersion};
}

std::string uuid() { return storedIdentifier(kPrefUuid, isUuidText, makeUuid); }

std::string generateCode() {
  return storedIdentifier(kPrefGenerateCode, isDeviceCode, makeDeviceCode);
}

std::string deviceGenCode() { return uuid() + "+" + generateCode(); }

std::string newUuid() { return makeUuid(); }

std::string newDeviceCode() { return makeDeviceCode(); }

// Version and build come from the State, while the country is worked out from the locale at each
// call and the device code comes from the preferences. ordered_json keeps the insertion order; a
// plain json object would sort the keys.
nlohmann::ordered_json defaultBody() {
  const State state = currentState();
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["v_app_os"] = appOsLabel();
  body["v_app_version"] = state.appVersion;
  body["v_app_code"] = state.appBuildNumber;
  body["v_country_code"] = countryOf(LocalePlatform::formedLocaleName());
  body["v_device_code"] = generateCode();
  body["check_token"] = std::string(kCheckToken);
  return body;
}

}  // namespace zw::net
