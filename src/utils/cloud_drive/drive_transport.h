#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zw::wallet {

// One HTTP exchange of the Drive client. The program binds it to its HTTP
// client; transport failures are exceptions, an HTTP error status is a reply.
struct DriveRequest {
  std::string method;  // "GET" or "POST"
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
};

struct DriveResponse {
  long status = 0;
  std::string body;
};

using DriveTransport = std::function<DriveResponse(const DriveRequest&)>;

}  // namespace zw::wallet
