#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The widest value either chain carries is 256 bits: 64 hexadecimal digits.
// Longer quantities are malformed, however many of their digits are zeros.
inline constexpr std::size_t kMaxQuantityHexDigits = 64;

// A quantity from outside that is not of the strict form; the message shows
// the start of the offending text.
class QuantityError : public FormatError {
 public:
  using FormatError::FormatError;
};

// Lenient readers for quantities from outside, for display: one leading
// lower-case "0x" is dropped; on any failure they log the parse error and
// "It is not hex decimal." (chain client's log switch) and give zero or empty
// bytes instead of throwing. A quantity that is signed or stored reads
// through parseQuantity instead.
namespace HexToDecimals {
BigInt hexToBigInt(std::string_view text);
Bytes hexToBinary(std::string_view text);
}  // namespace HexToDecimals

// Big-integer parse of base-16 digits (optional sign, no prefix), in time
// linear in the length; FormatError on anything else, including the empty
// text and more than kMaxQuantityHexDigits digits.
BigInt parseHexBigInt(std::string_view digits);

// The strict reading of a quantity that is signed or stored (a nonce, a
// balance, a gas amount): a lower-case "0x", then 1 to kMaxQuantityHexDigits
// hexadecimal digits of either case; no sign, blank or upper-case "0X".
// QuantityError for anything else.
BigInt parseQuantity(std::string_view text);
std::optional<BigInt> tryParseQuantity(std::string_view text);

// The start of a text from outside, for an error message: a hostile reply
// can be megabytes long.
std::string clippedForMessage(std::string_view text);

}  // namespace zw::chain
