/*
 * Reads a deposit record from JSON, writes it back, and converts balance and deposit to numbers on
 * request. The account and both quantities are kept as text, so a malformed quantity shows up in
 * the getters, not in fromJson.
 */
#include "chain_client/core/model/deposit.h"

#include "chain_client/utils/json_format_error.h"

namespace zw::chain {

Deposit Deposit::fromJson(const nlohmann::json& object) {
  json::requireObject(object, "Deposit");
  Deposit d;
  d.account_ = json::readText(object, "account", "0x");
  d.balance_ = json::readText(object, "balance", "0x");
  d.deposit_ = json::readText(object, "deposit", "0x");
  return d;
}

nlohmann::ordered_json Deposit::toJson() const {
  return {{"account", account_}, {"balance", balance_}, {"deposit", deposit_}};
}

BigInt Deposit::getBalance() const { return HexToDecimals::hexToBigInt(balance_); }

BigInt Deposit::getDeposit() const { return HexToDecimals::hexToBigInt(deposit_); }

}  // namespace zw::chain
