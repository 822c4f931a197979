#pragma once

#include <optional>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// Reads an integer written by a person or a server: surrounding white space
// and one "+" or "-" allowed, then decimal digits, or hexadecimal digits
// after "0x" / "0X". Anything else gives nullopt.
std::optional<BigInt> tryParseInteger(std::string_view text);

}  // namespace zw::chain
