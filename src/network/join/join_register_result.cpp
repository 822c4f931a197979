#include "network/join/join_register_result.h"

namespace zw::net::join {

namespace {
constexpr std::string_view kRecord = "JoinRegisterResponse Result";
}

Result Result::fromJson(const data::Json& json) {
  const data::Json& object = data::requireObject(json, kRecord);
  Fields f;
  f.id = data::readInteger(object, "id");
  f.zorId = data::readText(object, "zorId");
  f.citizenId = data::readText(object, "citizenId");
  f.caOrgId = data::readInteger(object, "caOrgId");
  f.userNm = data::readText(object, "userNm");
  f.email = data::readText(object, "email");
  f.mobileNum = data::readText(object, "mobileNum");
  f.birthday = data::readText(object, "birthday");
  return Result(std::move(f));
}

data::Json Result::toJson() const {
  using data::orNull;
  data::Json json = data::Json::object();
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
