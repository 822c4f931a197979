#include "chain_client/core/model/citizen.h"

#include "chain_client/utils/json_fields.h"

namespace zw::chain {

Citizen Citizen::fromJson(const nlohmann::json& object) {
  jsonfield::requireObject(object, "Citizen");
  Citizen c;
  c.ca_ = jsonfield::text(object, "ca", "0x");
  c.aKeyPubH_ = jsonfield::text(object, "aKeyPubH", "0x");
  c.country_ = jsonfield::text(object, "country", "0x");
  c.credit_ = jsonfield::text(object, "credit", "0x");
  c.from_ = jsonfield::text(object, "from", "0x");
  c.role_ = jsonfield::text(object, "role", "0x");
  c.status_ = jsonfield::text(object, "status", "0x");
  c.zorId_ = jsonfield::text(object, "zorId", "0x");
  c.to_ = jsonfield::text(object, "to", "0x");
  c.vFlag_ = jsonfield::text(object, "vFlag", "0x");
  c.refCode_ = jsonfield::text(object, "refCode", "0x");
  c.nonce_ = jsonfield::text(object, "nonce", "0x");
  return c;
}

nlohmann::ordered_json Citizen::toJson() const {
  return {{"ca", ca_},     {"aKeyPubH", aKeyPubH_}, {"country", country_}, {"credit", credit_},
          {"from", from_}, {"role", role_},         {"status", status_},   {"zorId", zorId_},
          {"to", to_},     {"vFlag", vFlag_},       {"refCode", refCode_}, {"nonce", nonce_}};
}

}  // namespace zw::chain
