#include "chain_client/core/model/contract.h"

#include "chain_client/utils/json_fields.h"

namespace zw::chain {
namespace {

nlohmann::ordered_json textOrNull(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

Contract Contract::fromJson(const nlohmann::json& object) {
  jsonfield::requireObject(object, "Contract");
  Contract c;
  c.cpoint_ = jsonfield::text(object, "cpoint", "0x");
  c.total_ = jsonfield::text(object, "total", "0x");
  c.creator_ = jsonfield::text(object, "creator", "0x");
  c.name_ = jsonfield::optionalText(object, "name");
  c.owner_ = jsonfield::text(object, "owner", "0x");
  c.state_ = jsonfield::text(object, "state", "0x");
  c.stateCode_ = jsonfield::text(object, "stateCode", "0x");
  c.symbol_ = jsonfield::optionalText(object, "symbol");
  c.type_ = jsonfield::text(object, "type", "unknown");
  c.lock_ = jsonfield::text(object, "lock", "0x");
  return c;
}

nlohmann::ordered_json Contract::toJson() const {
  return {{"cpoint", cpoint_},       {"total", total_},
          {"creator", creator_},     {"name", textOrNull(name_)},
          {"owner", owner_},         {"state", state_},
          {"stateCode", stateCode_}, {"symbol", textOrNull(symbol_)},
          {"type", type_},           {"lock", lock_}};
}

}  // namespace zw::chain
