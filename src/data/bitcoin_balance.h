#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/balance.h"

namespace zw::data {

// The Bitcoin balance service's reply: one entry per queried address, kept in
// the order read.
class BitcoinBalance {
 public:
  using Entries = std::vector<std::pair<std::string, Balance>>;

  BitcoinBalance() = default;
  explicit BitcoinBalance(Entries balances) : balances_(std::move(balances)) {}

  // An absent input (JSON null) gives no entries; the "_provider" key is
  // skipped; anything but an object, or an entry that is not an object, is a
  // JsonTypeError.
  static BitcoinBalance fromJson(const Json& json);
  static BitcoinBalance fromJson(const std::optional<Json>& json);
  // {"_provider", then each address with its entry}.
  Json toJson() const;

  // The entry stored under exactly this address text.
  std::optional<Balance> getBalance(std::string_view address) const;
  const Entries& balances() const { return balances_; }

  bool operator==(const BitcoinBalance&) const = default;

 private:
  Entries balances_;
};

}  // namespace zw::data
