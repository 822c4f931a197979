/*
 * Asks a gateway for materials by id: a one-element parameter array goes out through post and the
 * reply body is parsed.
 */
#include "chain_client/protocol/bgw_api.h"

namespace zw::chain {

GetMaterialsResponse BgwAPI::getMaterials(const std::string& zorId) const {
  nlohmann::ordered_json params = nlohmann::ordered_json::array();
  params.push_back(zorId);
  return GetMaterialsResponse::fromJsonString(post("bgw_getMaterials", std::move(params)));
}

}  // namespace zw::chain
