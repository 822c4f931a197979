#pragma once

#include <string>
#include <string_view>

#include "chain_client/eth/abi/uint.h"

namespace zw::chain::eth {

// An address argument: the hexadecimal digits of the text after its leading
// "0x". Its length is not checked here: a 10-byte chain address is padded to
// a word like a 20-byte one.
class Address : public Uint {
 public:
  // FormatError when the text is not hexadecimal.
  explicit Address(std::string_view text);

  // "0x" followed by the value in lower-case hexadecimal.
  std::string toHex() const { return "0x" + hex::encode(value()); }
};

}  // namespace zw::chain::eth
