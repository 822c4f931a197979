#include "chain_client/eth/abi/zor_receipt_account_of.h"

#include "chain_client/utils/json_fields.h"

namespace zw::chain::eth {

ZorReceiptAccountOf ZorReceiptAccountOf::fromJson(const nlohmann::json& object) {
  jsonfield::requireObject(object, "ZorReceiptAccountOf");
  ZorReceiptAccountOf r;
  r.availableBalance_ = jsonfield::text(object, "availableBalance", "0");
  r.chargeAmount_ = jsonfield::text(object, "chargeAmount", "0");
  r.unlockAmount_ = jsonfield::text(object, "unlockAmount", "0");
  return r;
}

nlohmann::ordered_json ZorReceiptAccountOf::toJson() const {
  return {{"availableBalance", availableBalance_},
          {"chargeAmount", chargeAmount_},
          {"unlockAmount", unlockAmount_}};
}

}  // namespace zw::chain::eth
