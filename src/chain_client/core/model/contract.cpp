/*
 * Reads a contract record from JSON and writes it back under the same keys. Two members, name and
 * symbol, can be absent and come out as null; the others carry a fallback text.
 */
#include "chain_client/core/model/contract.h"

#include "chain_client/utils/json_format_error.h"

namespace zw::chain {
namespace {

// Both branches build an ordered_json because the conditional operator needs one common type for
// text and null.
nlohmann::ordered_json textOrNull(const std::optional<std::string>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace

Contract Contract::fromJson(const nlohmann::json& object) {
  json::requireObject(object, "Contract");
  Contract c;
  c.cpoint_ = json::readText(object, "cpoint", "0x");
  c.total_ = json::readText(object, "total", "0x");
  c.creator_ = json::readText(object, "creator", "0x");
  // No fallback is given here or for "symbol", so a contract without a name stays distinct from
  // one named "0x".
  c.name_ = json::readText(object, "name");
  c.owner_ = json::readText(object, "owner", "0x");
  c.state_ = json::readText(object, "state", "0x");
  c.stateCode_ = json::readText(object, "stateCode", "0x");
  c.symbol_ = json::readText(object, "symbol");
  c.type_ = json::readText(object, "type", "unknown");
  c.lock_ = json::readText(object, "lock", "0x");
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
