#include "common/loopback_http.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace zw {
namespace {

std::atomic<bool>& loopbackSwitch() {
  static std::atomic<bool> allowed = [] {
    const char* value = std::getenv("ZW_LOOPBACK_HTTP");
    return value != nullptr && std::strcmp(value, "1") == 0;
  }();
  return allowed;
}

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

bool isLoopbackHost(std::string_view host) {
  return sameIgnoringCase(host, "localhost") || host == "127.0.0.1" || host == "::1" ||
         host == "[::1]";
}

void setLoopbackHttpAllowed(bool allowed) { loopbackSwitch() = allowed; }

bool loopbackHttpAllowed() { return loopbackSwitch(); }

bool isAllowedWebScheme(std::string_view scheme, std::string_view host) {
  if (scheme == "https") return true;
  return scheme == "http" && loopbackHttpAllowed() && isLoopbackHost(host);
}

}  // namespace zw
