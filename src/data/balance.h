#pragma once

#include <cstdint>
#include <optional>

#include "common/json_reader.h"

namespace zw::data {

// Host of the Bitcoin balance service, written under "_provider" by both
// Bitcoin balance records.
inline constexpr const char* kBitcoinBalanceProvider = "blockchain.info";

// One address's entry of the Bitcoin balance reply (not the personal
// database's balance table). Amounts are in satoshi.
struct Balance {
  std::optional<int64_t> finalBalance;   // "final_balance"
  std::optional<int64_t> nTx;            // "n_tx"
  std::optional<int64_t> totalReceived;  // "total_received"

  static Balance fromJson(const Json& json);
  // {"_provider", "final_balance", "n_tx", "total_received"}.
  Json toJson() const;

  bool operator==(const Balance&) const = default;
};

}  // namespace zw::data
