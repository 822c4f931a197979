/*
 * Builds unsigned integer values from raw bytes or from a number.
 */
#include "chain_client/eth/abi/uint.h"

namespace zw::chain::eth {

// Checks neither length nor range; encoded() later refuses more than 32 bytes.
Uint::Uint(int bitSize, Bytes value, std::optional<std::string> type)
    : StaticErcType(type ? std::move(*type) : "uint" + std::to_string(bitSize), bitSize,
                    std::move(value)) {}

Uint Uint::valueOf(const BigInt& value) {
  return Uint(256, hex::decode(BigIntExtension::toHexString(value)));
}

}  // namespace zw::chain::eth
