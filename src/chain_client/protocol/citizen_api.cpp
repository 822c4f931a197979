/*
 * Looks up a citizen record by id at the latest state and parses the reply body.
 */
#include "chain_client/protocol/citizen_api.h"

namespace zw::chain {

GetCitizenResponse CitizenAPI::getCitizenByZorID(const std::string& zorId) const {
  return GetCitizenResponse::fromJsonString(post("citizen_getCitizenByZorID", {zorId, "latest"}));
}

}  // namespace zw::chain
