#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// An account's coin balance and deposit, hexadecimal text as the node sent them.
class Deposit {
 public:
  static Deposit fromJson(const nlohmann::json& object);
  nlohmann::ordered_json toJson() const;

  const std::string& account() const { return account_; }
  const std::string& balance() const { return balance_; }
  const std::string& deposit() const { return deposit_; }

  // Lenient: zero, with the "It is not hex decimal." log line, for text that
  // is not a hexadecimal quantity (the default "0x" included).
  BigInt getBalance() const;
  BigInt getDeposit() const;

 private:
  std::string account_ = "0x";
  std::string balance_ = "0x";
  std::string deposit_ = "0x";
};

}  // namespace zw::chain
