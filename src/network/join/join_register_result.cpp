/*
 * Reads the registered citizen from a JSON object into Fields and writes it back under the same
 * eight keys.
 */
#include "network/join/join_register_result.h"

namespace zw::net::join {

namespace {
constexpr std::string_view kRegisterResultRecord = "JoinRegisterResponse Result";
}

Result Result::fromJson(const Json& json) {
  const Json& object = json::requireObject(json, kRegisterResultRecord);
  // The values are gathered in a local Fields first, so a key of the wrong type throws before a
  // Result exists and no half-read one gets out.
  Fields f;
  f.id = json::readInteger(object, "id");
  f.zorId = json::readText(object, "zorId");
  f.citizenId = json::readText(object, "citizenId");
  f.caOrgId = json::readInteger(object, "caOrgId");
  f.userNm = json::readText(object, "userNm");
  f.email = json::readText(object, "email");
  f.mobileNum = json::readText(object, "mobileNum");
  f.birthday = json::readText(object, "birthday");
  return Result(std::move(f));
}

Json Result::toJson() const {
  Json json = Json::object();
  // Unset fields come out as null rather than being left out.
  json["id"] = json::orNull(fields_.id);
  json["zorId"] = json::orNull(fields_.zorId);
  json["citizenId"] = json::orNull(fields_.citizenId);
  json["caOrgId"] = json::orNull(fields_.caOrgId);
  json["userNm"] = json::orNull(fields_.userNm);
  json["email"] = json::orNull(fields_.email);
  json["mobileNum"] = json::orNull(fields_.mobileNum);
  json["birthday"] = json::orNull(fields_.birthday);
  return json;
}

}  // namespace zw::net::join
