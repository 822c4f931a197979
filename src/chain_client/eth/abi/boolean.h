#pragma once

#include "chain_client/eth/abi/uint.h"

namespace zw::chain::eth {

// A boolean. The default value is only a placeholder for declaring a
// function's output; a decoded one holds 00 or 01.
class Boolean : public Uint {
 public:
  Boolean() : Uint(8, Bytes{0x80}, std::string("boolean")) {}
  explicit Boolean(bool value)
      : Uint(8, Bytes{static_cast<uint8_t>(value ? 1 : 0)}, std::string("boolean")) {}

  bool isTrue() const { return value() == Bytes{0x01}; }
};

}  // namespace zw::chain::eth
