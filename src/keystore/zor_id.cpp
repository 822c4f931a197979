/*
 * Converts the identity to and from JSON and joins its padded parts into one text: "ab12" with
 * account 26 gives "0x000000000000ab12001a".
 */
#include "keystore/zor_id.h"

#include "chain_client/utils/hex.h"

namespace zw::keystore {
namespace {

std::string padLeft(std::string text, size_t width) {
  // The comparison must come first: for a longer text the unsigned subtraction would wrap to a
  // huge count.
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

ZorId ZorId::fromJson(const Json& json) {
  json::requireObject(json, "zorId");
  return ZorId{json::readText(json, "citizenId", ""), json::readInteger(json, "accountNum", 0)};
}

Json ZorId::toJson() const {
  Json json = Json::object();
  json["citizenId"] = citizenId;
  json["accountNum"] = accountNum;
  return json;
}

std::string ZorId::getCitizenId() const { return padLeft(citizenId, 16); }

std::string ZorId::getAccountNumber() const {
  return padLeft(chain::BigIntExtension::toHexString(chain::BigInt(accountNum)), 4);
}

std::string ZorId::getZorId() const { return "0x" + getCitizenId() + getAccountNumber(); }

}  // namespace zw::keystore
