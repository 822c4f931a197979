#include "network/config/origin.h"

#include <charconv>

namespace zw::config {
namespace {

bool isHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-';
}

}  // namespace

Origin Origin::parse(std::string_view text) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  Origin origin;
  std::string_view rest;
  if (text.starts_with("https://")) {
    origin.scheme = "https";
    rest = text.substr(8);
  } else if (text.starts_with("http://")) {
    origin.scheme = "http";
    rest = text.substr(7);
  } else {
    throw OriginError("origin " + quoted + " does not start with https:// or http://");
  }
  if (rest.ends_with('/')) rest.remove_suffix(1);

  std::string_view host = rest;
  if (const size_t colon = rest.find(':'); colon != std::string_view::npos) {
    host = rest.substr(0, colon);
    const std::string_view port = rest.substr(colon + 1);
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // The number must fill the whole port text, so "80/x" is refused. Zero is refused because it
    // stands for "no port" in Origin, and the wider type lets 70000 fail the range check instead
    // of wrapping to 4464.
    if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 ||
        value > 65535) {
      throw OriginError("origin " + quoted + " has no valid port");
    }
    origin.port = static_cast<uint16_t>(value);
  }
  if (host.empty()) throw OriginError("origin " + quoted + " has no host");
  for (const char c : host) {
    // This also turns away paths, queries and user information, since '/', '?' and '@' are not
    // host characters.
    if (!isHostChar(c)) {
      throw OriginError("origin " + quoted + " is not scheme://host[:port]");
    }
  }
  origin.host = std::string(host);
  return origin;
}

std::string Origin::hostPort() const {
  return port == 0 ? host : host + ":" + std::to_string(port);
}

std::string Origin::toString() const { return scheme + "://" + hostPort(); }

std::string Origin::webSocketScheme() const { return scheme == "http" ? "ws" : "wss"; }

}  // namespace zw::config
