#include "testnet/forward.h"

#include <httplib.h>

namespace zw::testnet {
namespace {

// "http://host:port/path" split into origin and path.
std::pair<std::string, std::string> splitUrl(const std::string& url) {
  const size_t scheme = url.find("://");
  const size_t slash = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
  if (slash == std::string::npos) return {url, "/"};
  return {url.substr(0, slash), url.substr(slash)};
}

}  // namespace

Reply forwardPost(const std::string& targetUrl, const RecordedRequest& request) {
  const auto [origin, path] = splitUrl(targetUrl);
  // Proxies talk plain HTTP to what stands behind them, as inside a real
  // operator's network; they never skip certificate checks to reach HTTPS.
  if (origin.rfind("http://", 0) != 0) {
    return Reply::text(502, "text/plain", "proxies reach http targets only: " + targetUrl);
  }
  httplib::Client client(origin);
  client.set_connection_timeout(5);
  client.set_read_timeout(30);
  const std::string contentType = request.header("Content-Type").value_or("application/json");
  const httplib::Result result = client.Post(path.c_str(), request.body, contentType.c_str());
  if (!result) return Reply::text(502, "text/html", "<html><body>502 Bad Gateway</body></html>");
  return Reply::text(result->status, result->get_header_value("Content-Type"), result->body);
}

}  // namespace zw::testnet
