#pragma once

#include <optional>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// Reads an integer written by a person or a server: surrounding white space
// and one "+" or "-" allowed, then what tryParseUnsignedInteger takes.
// Anything else gives nullopt.
std::optional<BigInt> tryParseInteger(std::string_view text);

// Decimal digits, or hexadecimal digits after "0x" / "0X", and nothing else;
// nullopt as well for a value of more than 256 bits (the widest either chain
// carries) or more digits than such a value has, so a hostile text of any
// length is refused in linear time.
std::optional<BigInt> tryParseUnsignedInteger(std::string_view text);

}  // namespace zw::chain
