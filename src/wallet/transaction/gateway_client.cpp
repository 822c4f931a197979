/*
 * Builds a web3 client for a URL once its scheme and host have passed the check.
 */
#include "wallet/transaction/gateway_client.h"

#include "chain_client/http/uri.h"
#include "common/loopback_http.h"

namespace zw::wallet {

std::shared_ptr<chain::Web3Service> gatewayClient(const std::string& url, std::string nodeZorId) {
  const chain::Uri uri = chain::Uri::parse(url);
  if (!isAllowedWebScheme(uri.scheme(), uri.host())) {
    // The message names scheme and host alone, leaving out path and query.
    throw chain::UriFormatError("a gateway is reached over https only: " + uri.scheme() + "://" +
                                uri.host());
  }
  return std::make_shared<chain::Web3Service>(url, std::move(nodeZorId));
}

}  // namespace zw::wallet
