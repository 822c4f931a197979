#pragma once

#include <string>

#include "chain_client/core/response/get_materials_response.h"
#include "chain_client/protocol/service_api.h"

namespace zw::chain {

// The gateway's signing materials.
class BgwAPI : public ServiceAPI {
 public:
  using ServiceAPI::ServiceAPI;

  // [zorId]
  GetMaterialsResponse getMaterials(const std::string& zorId) const;
};

}  // namespace zw::chain
