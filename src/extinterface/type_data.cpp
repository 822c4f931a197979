/*
 * Converts the deep-link data between JSON and a value made of eight optional texts and a nested
 * bill. Reading and writing use the same nine keys, and the texts are not interpreted on the way.
 */
#include "extinterface/type_data.h"

namespace zw::extinterface {

// The eight text parameters share one type, so the compiler cannot notice two swapped arguments;
// callers must keep to this order.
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
  json::requireObject(json, "type data");
  // Filling a local by member keeps each key beside its field instead of relying on the
  // constructor's argument order. If a read throws, the half-filled object is discarded.
  TypeData t;
  t.session_ = json::readText(json, "session");
  t.callback_ = json::readText(json, "callback");
  t.endpoint_ = json::readText(json, "endpoint");
  t.contract_ = json::readText(json, "contract");
  t.ztk_ = json::readText(json, "ztk");
  t.method_ = json::readText(json, "method");
  t.scope_ = json::readText(json, "scope");
  t.pull_ = json::readText(json, "pull");
  t.bill_ = Bill::fromJson(json::readNested(json, "bill"));
  return t;
}

Json TypeData::toJson() const {
  Json out = Json::object();
  out["session"] = json::orNull(session_);
  out["callback"] = json::orNull(callback_);
  out["endpoint"] = json::orNull(endpoint_);
  out["contract"] = json::orNull(contract_);
  out["ztk"] = json::orNull(ztk_);
  out["method"] = json::orNull(method_);
  out["scope"] = json::orNull(scope_);
  out["pull"] = json::orNull(pull_);
  out["bill"] = bill_.toJson();
  return out;
}

}  // namespace zw::extinterface
