#pragma once

#include <optional>
#include <string>

#include "chain_client/eth/abi/static_erc_type.h"

namespace zw::chain::eth {

// An unsigned integer of `bitSize` bits, value bytes big-endian. Its type
// name is "uint" + bit size unless one is given.
class Uint : public StaticErcType {
 public:
  Uint(int bitSize, Bytes value, std::optional<std::string> type = std::nullopt);

  // A uint256 of the value's minimal bytes (zero: the single byte 00).
  // FormatError for a negative value.
  static Uint valueOf(const BigInt& value);

  BigInt toBigInt() const { return HexToBigInt::bigInt(value()); }
};

}  // namespace zw::chain::eth
