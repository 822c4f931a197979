/*
 * Turns the balance reply into a list of address and Balance pairs and back, with Balance handling
 * each entry. Lookups scan that list from the front.
 */
#include "data/bitcoin_balance.h"

namespace zw::data {

BitcoinBalance BitcoinBalance::fromJson(const Json& json) {
  if (json.is_null()) return BitcoinBalance();
  json::requireObject(json, "Bitcoin balance reply");
  Entries entries;
  for (const auto& [address, entry] : json.items()) {
    // toJson writes this key beside the addresses with a text value; without the skip it would
    // reach Balance::fromJson, which accepts only an object.
    if (address == "_provider") continue;
    entries.emplace_back(address, Balance::fromJson(entry));
  }
  return BitcoinBalance(std::move(entries));
}

BitcoinBalance BitcoinBalance::fromJson(const std::optional<Json>& json) {
  return json ? fromJson(*json) : BitcoinBalance();
}

Json BitcoinBalance::toJson() const {
  Json out = Json::object();
  out["_provider"] = kBitcoinBalanceProvider;
  for (const auto& [address, balance] : balances_) out[address] = balance.toJson();
  return out;
}

std::optional<Balance> BitcoinBalance::getBalance(std::string_view address) const {
  for (const auto& [a, balance] : balances_) {
    if (a == address) return balance;
  }
  return std::nullopt;
}

}  // namespace zw::data
