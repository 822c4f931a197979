#include "services/download_service.h"

#include "chain_client/http/http_client.h"

namespace zw::services {

DownloadService::Reply DownloadService::fetchNow(const std::string& url, std::size_t maxBytes) {
  chain::HttpClientOptions options = chain::defaultHttpClientOptions();
  options.maxResponseBytes = maxBytes;
  // Pictures and documents come from whatever host a coin list or a notice
  // names. The application's User-Agent carries the device's identifiers,
  // which go to the wallet's own services only.
  options.userAgent.clear();
  chain::HttpResponse response = chain::HttpClient::create(options)->get(url);
  Reply reply;
  reply.status = response.status;
  reply.body = std::move(response.body);
  return reply;
}

}  // namespace zw::services
