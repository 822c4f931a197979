#include "chain_client/core/model/deposit.h"

#include "chain_client/utils/json_fields.h"

namespace zw::chain {

Deposit Deposit::fromJson(const nlohmann::json& object) {
  jsonfield::requireObject(object, "Deposit");
  Deposit d;
  d.account_ = jsonfield::text(object, "account", "0x");
  d.balance_ = jsonfield::text(object, "balance", "0x");
  d.deposit_ = jsonfield::text(object, "deposit", "0x");
  return d;
}

nlohmann::ordered_json Deposit::toJson() const {
  return {{"account", account_}, {"balance", balance_}, {"deposit", deposit_}};
}

BigInt Deposit::getBalance() const { return HexToDecimals::hexToBigInt(balance_); }

BigInt Deposit::getDeposit() const { return HexToDecimals::hexToBigInt(deposit_); }

}  // namespace zw::chain
