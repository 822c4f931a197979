#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// One account's holding in a token contract. Quantities stay hexadecimal
// text as the node sent them.
class ContractAccount {
 public:
  static ContractAccount fromJson(const nlohmann::json& object);
  // Keys in the order balance, lockBalance, state, stateCode, index.
  nlohmann::ordered_json toJson() const;

  const std::string& balance() const { return balance_; }
  const std::vector<std::string>& index() const { return index_; }
  const std::string& lockBalance() const { return lockBalance_; }
  const std::optional<std::string>& state() const { return state_; }
  const std::string& stateCode() const { return stateCode_; }

  // Lenient: zero, with the "It is not hex decimal." log line, for text that
  // is not a hexadecimal quantity.
  BigInt getBalance() const;
  BigInt getLockBalance() const;

 private:
  std::string balance_ = "0x";
  std::vector<std::string> index_;
  std::string lockBalance_ = "0x";
  std::optional<std::string> state_;
  std::string stateCode_ = "0x";
};

}  // namespace zw::chain
