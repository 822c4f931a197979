/*
 * Builds the priced transfer from its parts and writes it out as JSON.
 */
#include "wallet/transaction/calc_result.h"

namespace zw::wallet {

CalcResult::CalcResult(int txType, chain::BigInt gasLimit, chain::BigInt value,
                       std::optional<chain::Bytes> data)
    : txType(txType), gasLimit(std::move(gasLimit)), value(std::move(value)),
      data(std::move(data)) {}

nlohmann::ordered_json CalcResult::toJson() const {
  nlohmann::ordered_json json;
  json["txType"] = txType;
  // Decimal text keeps large integers exact where a JSON number could lose digits.
  json["gasLimit"] = gasLimit.str();
  json["value"] = value.str();
  json["data"] = data ? chain::hex::encode(*data) : std::string();
  return json;
}

}  // namespace zw::wallet
