/*
 * Converts between a JSON object and three texts, which are carried as they are and not parsed as
 * numbers.
 */
#include "chain_client/eth/abi/zor_receipt_account_of.h"

#include "chain_client/utils/json_format_error.h"

namespace zw::chain::eth {

ZorReceiptAccountOf ZorReceiptAccountOf::fromJson(const nlohmann::json& object) {
  json::requireObject(object, "ZorReceiptAccountOf");
  ZorReceiptAccountOf r;
  r.availableBalance_ = json::readText(object, "availableBalance", "0");
  r.chargeAmount_ = json::readText(object, "chargeAmount", "0");
  r.unlockAmount_ = json::readText(object, "unlockAmount", "0");
  return r;
}

// Writes all three keys, in this order, so a key that was missing on reading comes back as "0".
nlohmann::ordered_json ZorReceiptAccountOf::toJson() const {
  return {{"availableBalance", availableBalance_},
          {"chargeAmount", chargeAmount_},
          {"unlockAmount", unlockAmount_}};
}

}  // namespace zw::chain::eth
