#include "network/join/join_register_result.h"

namespace zw::net::join {

namespace {
constexpr std::string_view kRecord = "JoinRegisterResponse Result";
}

Result Result::fromJson(const Json& json) {
  using namespace json_fields;
  const Json& object = requireObject(json, kRecord);
  Fields f;
  f.id = optInt(object, "id", kRecord);
  f.zorId = optText(object, "zorId", kRecord);
  f.citizenId = optText(object, "citizenId", kRecord);
  f.caOrgId = optInt(object, "caOrgId", kRecord);
  f.userNm = optText(object, "userNm", kRecord);
  f.email = optText(object, "email", kRecord);
  f.mobileNum = optText(object, "mobileNum", kRecord);
  f.birthday = optText(object, "birthday", kRecord);
  return Result(std::move(f));
}

Json Result::toJson() const {
  using json_fields::orNull;
  Json json = Json::object();
  json["id"] = orNull(fields_.id);
  json["zorId"] = orNull(fields_.zorId);
  json["citizenId"] = orNull(fields_.citizenId);
  json["caOrgId"] = orNull(fields_.caOrgId);
  json["userNm"] = orNull(fields_.userNm);
  json["email"] = orNull(fields_.email);
  json["mobileNum"] = orNull(fields_.mobileNum);
  json["birthday"] = orNull(fields_.birthday);
  return json;
}

}  // namespace zw::net::join
