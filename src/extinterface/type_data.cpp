#include "extinterface/type_data.h"

namespace zw::extinterface {

using data::orNull;
using data::readText;

TypeData::TypeData(std::optional<std::string> session, std::optional<std::string> callback,
                   std::optional<std::string> endpoint, std::optional<std::string> contract,
                   std::optional<std::string> ztk, std::optional<std::string> method,
                   std::optional<std::string> scope, std::optional<std::string> pull, Bill bill)
    : session_(std::move(session)),
      callback_(std::move(callback)),
      endpoint_(std::move(endpoint)),
      contract_(std::move(contract)),
      ztk_(std::move(ztk)),
      method_(std::move(method)),
      scope_(std::move(scope)),
      pull_(std::move(pull)),
      bill_(std::move(bill)) {}

TypeData TypeData::fromJson(const Json& json) {
  data::requireObject(json, "type data");
  TypeData t;
  t.session_ = readText(json, "session");
  t.callback_ = readText(json, "callback");
  t.endpoint_ = readText(json, "endpoint");
  t.contract_ = readText(json, "contract");
  t.ztk_ = readText(json, "ztk");
  t.method_ = readText(json, "method");
  t.scope_ = readText(json, "scope");
  t.pull_ = readText(json, "pull");
  t.bill_ = Bill::fromJson(data::readNested(json, "bill"));
  return t;
}

Json TypeData::toJson() const {
  Json out = Json::object();
  out["session"] = orNull(session_);
  out["callback"] = orNull(callback_);
  out["endpoint"] = orNull(endpoint_);
  out["contract"] = orNull(contract_);
  out["ztk"] = orNull(ztk_);
  out["method"] = orNull(method_);
  out["scope"] = orNull(scope_);
  out["pull"] = orNull(pull_);
  out["bill"] = bill_.toJson();
  return out;
}

}  // namespace zw::extinterface
