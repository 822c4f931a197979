#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp_item.h"

namespace zw::chain {

// An unsigned zorvane transaction. Addresses are "0x" and 20 hex digits
// (the prefix is optional). Build it with designated initializers; `to` is
// required.
struct ZorTransaction {
  std::string from;
  BigInt nonce;
  BigInt gasPrice;
  BigInt gasLimit;
  std::string to;
  BigInt value;
  // Call data of a token-contract call; absent for a coin transfer.
  std::optional<Bytes> data;
  // 0 for a coin transfer, 1 for a token-contract call; the chain knows
  // further types.
  uint64_t type = 0;
  std::vector<std::string> warrantNodes;

  // The ten RLP items: from, nonce, gasPrice, gasLimit, to, value, data, type,
  // the list of warrant nodes and an always empty extra item. FormatError
  // "It is not hex decimal." for an address that is not hex.
  RlpItem::List parameters() const;
  // Keys in wire order, values as "0x" hex text.
  nlohmann::ordered_json toJson() const;
};

}  // namespace zw::chain
