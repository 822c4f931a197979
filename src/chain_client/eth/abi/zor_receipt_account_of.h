#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zw::chain::eth {

// What a contract's receiptAccountOf answers, as decimal texts.
class ZorReceiptAccountOf {
 public:
  // A missing or null key gives "0"; a value that is not a string fails with
  // JsonTypeError.
  static ZorReceiptAccountOf fromJson(const nlohmann::json& object);
  nlohmann::ordered_json toJson() const;

  const std::string& availableBalance() const { return availableBalance_; }
  const std::string& chargeAmount() const { return chargeAmount_; }
  const std::string& unlockAmount() const { return unlockAmount_; }

 private:
  std::string availableBalance_ = "0";
  std::string chargeAmount_ = "0";
  std::string unlockAmount_ = "0";
};

}  // namespace zw::chain::eth
