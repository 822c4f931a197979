#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/hex_prefix.h"

namespace zw::chain {

using Bytes = std::vector<uint8_t>;
using BigInt = boost::multiprecision::cpp_int;

// The hexadecimal codec's error; the message names the offending input.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace hex {
// Two lower-case digits per byte; empty bytes give the empty text.
std::string encode(const uint8_t* data, size_t size);
std::string encode(const Bytes& bytes);
// Blanks removed, case folded, an odd length padded with a leading "0".
// Any other character: FormatError "Non-hex character detected in <input>".
Bytes decode(std::string_view text);
}  // namespace hex

namespace BigIntExtension {
// Lower-case digits, no prefix, "0" for zero; a negative value keeps its sign.
std::string toHexString(const BigInt& value, bool withZeroPad = false);
// Minimal unsigned big-endian bytes; empty for zero. Negative: FormatError.
Bytes bytes(const BigInt& value);
}  // namespace BigIntExtension

namespace IntExtension {
// Always an even number of digits ("00" for zero).
std::string toHexString(int64_t value);
// Empty for zero, minimal big-endian bytes otherwise. Negative: FormatError.
Bytes bytes(int64_t value);
}  // namespace IntExtension

namespace HexToBigInt {
// Unsigned big-endian; empty gives zero.
BigInt bigInt(const Bytes& bytes);
}  // namespace HexToBigInt

namespace IntListExtension {
Bytes toUint8List(const std::vector<int64_t>& values);
}  // namespace IntListExtension

namespace Uint8ListExtension {
std::vector<int64_t> toIntList(const Bytes& bytes);
}  // namespace Uint8ListExtension

// Lenient readers for quantities from outside: one leading lower-case "0x" is
// dropped; on any failure they log "It is not hex decimal." and give zero or
// empty bytes instead of throwing.
namespace HexToDecimals {
BigInt hexToBigInt(std::string_view text);
Bytes hexToBinary(std::string_view text);
}  // namespace HexToDecimals

// Strict big-integer parse of base-16 digits (optional sign, no prefix);
// FormatError on anything else, including the empty text.
BigInt parseHexBigInt(std::string_view digits);

}  // namespace zw::chain
