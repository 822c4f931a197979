#include "chain_client/protocol/service_api.h"

#include "chain_client/core/request/post_request.h"
#include "chain_client/protocol/web3_service.h"

namespace zw::chain {

std::string ServiceAPI::post(std::string_view method, nlohmann::ordered_json params) const {
  const Uri uri = Uri::parse(service_.nodeUri());
  return postRequest(uri, method, params, service_.client());
}

}  // namespace zw::chain
