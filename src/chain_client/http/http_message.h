#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zw::chain {

// Header lines in the order they were given or received; names keep their
// spelling, lookups ignore letter case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// The first value under a name, letter case ignored.
std::optional<std::string> findHeader(const HttpHeaders& headers, std::string_view name);

struct HttpRequest {
  std::string method = "GET";
  std::string url;
  HttpHeaders headers;
  std::string body;
  // Sent at most once, over a connection of its own that is not kept: on a
  // kept-alive connection that turns out dead before any reply, libcurl
  // sends a request again on a new one, and a transaction's broadcast may
  // have arrived the first time.
  bool atMostOnce = false;
};

// A response exactly as it arrived: every status is a response, callers
// decide what a status means.
struct HttpResponse {
  long status = 0;
  HttpHeaders headers;
  std::string body;

  std::optional<std::string> header(std::string_view name) const {
    return findHeader(headers, name);
  }
};

}  // namespace zw::chain
