/*
 * Reads an account's holding from JSON, writes it back, and converts its two quantities to numbers
 * on request. The stored text stays untouched, so toJson returns what was read, and each getter
 * call parses anew.
 */
#include "chain_client/core/model/contract_account.h"

#include "chain_client/utils/json_format_error.h"

namespace zw::chain {

ContractAccount ContractAccount::fromJson(const nlohmann::json& object) {
  json::requireObject(object, "ContractAccount");
  ContractAccount a;
  a.balance_ = json::readText(object, "balance", "0x");
  // Without an "index" member the list stays empty, and toJson writes it as an empty array.
  if (const nlohmann::json* index = json::find(object, "index")) {
    if (!index->is_array()) {
      throw JsonTypeError(std::string("\"index\" must be an array, not ") + index->type_name());
    }
    // Counts positions so that the error can name the bad item: ["0x1", 5] fails with "index"[1]
    // must be a string, not number.
    for (std::size_t i = 0; i < index->size(); ++i) {
      const nlohmann::json& item = (*index)[i];
      if (!item.is_string()) {
        throw JsonTypeError("\"index\"[" + std::to_string(i) + "] must be a string, not " +
                            item.type_name());
      }
      a.index_.push_back(item.get<std::string>());
    }
  }
  a.lockBalance_ = json::readText(object, "lockBalance", "0x");
  // Has no fallback, so a missing state stays empty and is written as null.
  a.state_ = json::readText(object, "state");
  a.stateCode_ = json::readText(object, "stateCode", "0x");
  return a;
}

nlohmann::ordered_json ContractAccount::toJson() const {
  nlohmann::ordered_json out;
  out["balance"] = balance_;
  out["lockBalance"] = lockBalance_;
  out["state"] = state_ ? nlohmann::ordered_json(*state_) : nlohmann::ordered_json(nullptr);
  out["stateCode"] = stateCode_;
  out["index"] = index_;
  return out;
}

BigInt ContractAccount::getBalance() const { return HexToDecimals::hexToBigInt(balance_); }

BigInt ContractAccount::getLockBalance() const { return HexToDecimals::hexToBigInt(lockBalance_); }

}  // namespace zw::chain
