#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "chain_client/utils/hex.h"

namespace zw::wallet {

// The outcome of pricing a transfer: what the send then signs.
struct CalcResult {
  // 0 for the chain's own coin and for every Ethereum transaction, 1 for a
  // ZTK token-contract call.
  int txType;
  chain::BigInt gasLimit;
  // Amount carried by the transaction itself (zero for token transfers).
  chain::BigInt value;
  // The ZTK payload or the ERC-20 call; absent for coin transfers.
  std::optional<chain::Bytes> data;

  CalcResult(int txType, chain::BigInt gasLimit, chain::BigInt value,
             std::optional<chain::Bytes> data);

  // {"txType": n, "gasLimit": "decimal", "value": "decimal", "data": "hex"}
  // in this order; "data" is the empty text when absent.
  nlohmann::ordered_json toJson() const;

  bool operator==(const CalcResult&) const = default;
};

}  // namespace zw::wallet
