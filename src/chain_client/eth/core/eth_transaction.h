#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp_item.h"

namespace zw::chain {

// An unsigned legacy Ethereum transaction. `to` is "0x" and 40 hex digits
// (the prefix is optional) and required.
struct EthTransaction {
  BigInt nonce;
  BigInt gasPrice;
  BigInt gasLimit;
  std::string to;
  BigInt value;
  // ABI call data; absent for a plain transfer.
  std::optional<Bytes> data;

  // The six byte strings: nonce, gasPrice, gasLimit, to, value, data.
  // FormatError "It is not hex decimal." for an address that is not hex.
  RlpItem::List parameters() const;
  nlohmann::ordered_json toJson() const;
};

}  // namespace zw::chain
