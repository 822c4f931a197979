/*
 * Turns a citizen's JSON object into a Citizen and back. fromJson checks that the value is an
 * object before it reads members, and fills a local record that is returned only once every read
 * has passed. toJson writes the same keys again.
 */
#include "chain_client/core/model/citizen.h"

#include "chain_client/utils/json_format_error.h"

namespace zw::chain {

Citizen Citizen::fromJson(const nlohmann::json& object) {
  json::requireObject(object, "Citizen");
  Citizen c;
  c.ca_ = json::readText(object, "ca", "0x");
  c.aKeyPubH_ = json::readText(object, "aKeyPubH", "0x");
  c.country_ = json::readText(object, "country", "0x");
  c.credit_ = json::readText(object, "credit", "0x");
  c.from_ = json::readText(object, "from", "0x");
  c.role_ = json::readText(object, "role", "0x");
  c.status_ = json::readText(object, "status", "0x");
  c.zorId_ = json::readText(object, "zorId", "0x");
  c.to_ = json::readText(object, "to", "0x");
  c.vFlag_ = json::readText(object, "vFlag", "0x");
  c.refCode_ = json::readText(object, "refCode", "0x");
  c.nonce_ = json::readText(object, "nonce", "0x");
  return c;
}

nlohmann::ordered_json Citizen::toJson() const {
  // ordered_json keeps this order in the output, where plain nlohmann::json would sort the keys by
  // name.
  return {{"ca", ca_},     {"aKeyPubH", aKeyPubH_}, {"country", country_}, {"credit", credit_},
          {"from", from_}, {"role", role_},         {"status", status_},   {"zorId", zorId_},
          {"to", to_},     {"vFlag", vFlag_},       {"refCode", refCode_}, {"nonce", nonce_}};
}

}  // namespace zw::chain
