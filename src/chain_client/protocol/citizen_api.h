#pragma once

#include <string>

#include "chain_client/core/response/get_citizen_response.h"
#include "chain_client/protocol/service_api.h"

namespace zw::chain {

// Citizen records of the chain.
class CitizenAPI : public ServiceAPI {
 public:
  using ServiceAPI::ServiceAPI;

  // [zorId, "latest"], the id sent exactly as given.
  GetCitizenResponse getCitizenByZorID(const std::string& zorId) const;
};

}  // namespace zw::chain
