#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zw::config {

class OriginError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a service lives: scheme ("https" or "http"), host and an optional
// port, nothing else. Paths are added by the code that builds a request.
struct Origin {
  std::string scheme;
  std::string host;
  uint16_t port = 0;  // 0: the scheme's default

  // "scheme://host[:port]" with an optional trailing "/". Throws OriginError
  // for anything else (another scheme, a path, a query, user information,
  // characters outside a host name).
  static Origin parse(std::string_view text);

  std::string hostPort() const;  // "host" or "host:port"
  std::string toString() const;  // "scheme://host[:port]"
  // "wss" beside "https", "ws" beside "http".
  std::string webSocketScheme() const;

  bool operator==(const Origin&) const = default;
};

}  // namespace zw::config
