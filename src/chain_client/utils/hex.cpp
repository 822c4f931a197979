/*
 * Converts between bytes, hexadecimal text and big integers. The readers differ in how they treat
 * bad input, and that decides which one fits: decode drops blanks, pads odd lengths and throws on
 * other characters, tryParseQuantity returns nothing, parseQuantity throws, and the HexToDecimals
 * pair logs and gives zero or empty bytes. Digits become integers by way of big-endian bytes, and
 * integers become digits the same way back.
 */
#include "chain_client/utils/hex.h"

#include <algorithm>
#include <iterator>

#include "common/log.h"

namespace zw::chain {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

// Limits the quoted text alone; the length note that clippedForMessage appends comes on top.
constexpr std::size_t kMessageTextLimit = 80;

// Gives -1 for anything but a hex digit. valueOfDigits casts the result unchecked, so its callers
// must run allHexDigits first.
int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool allHexDigits(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return digitValue(c) >= 0; });
}

// Checked digits to their value through the big-endian bytes: shifting a big
// integer digit by digit would copy it each time (quadratic in the length).
BigInt valueOfDigits(std::string_view digits) {
  Bytes bytes((digits.size() + 1) / 2);
  std::size_t next = 0;
  std::size_t out = 0;
  // With an odd count the first digit fills a byte alone, so the rest pair up: "abc" becomes the
  // bytes 0a bc.
  if (digits.size() % 2 != 0) bytes[out++] = static_cast<uint8_t>(digitValue(digits[next++]));
  for (; next < digits.size(); next += 2) {
    bytes[out++] =
        static_cast<uint8_t>(digitValue(digits[next]) << 4 | digitValue(digits[next + 1]));
  }
  return HexToBigInt::bigInt(bytes);
}

}  // namespace

namespace hex {

std::string encode(const uint8_t* data, size_t size) {
  std::string out;
  out.resize(size * 2);
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = kDigits[data[i] >> 4];
    out[2 * i + 1] = kDigits[data[i] & 0x0f];
  }
  return out;
}

std::string encode(const Bytes& bytes) { return encode(bytes.data(), bytes.size()); }

Bytes decode(std::string_view text) {
  std::string digits;
  digits.reserve(text.size() + 1);
  for (char c : text) {
    if (c == ' ') continue;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (digitValue(c) < 0) {
      throw FormatError("Non-hex character detected in " + std::string(text));
    }
    digits.push_back(c);
  }
  // Padding on the left keeps the numeric value: "abc" decodes to 0a bc, not ab c0. The count is
  // taken after blanks are dropped.
  if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  Bytes out(digits.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<uint8_t>(digitValue(digits[2 * i]) << 4 | digitValue(digits[2 * i + 1]));
  }
  return out;
}

}  // namespace hex

namespace BigIntExtension {

std::string toHexString(const BigInt& value, bool withZeroPad) {
  const bool negative = value < 0;
  // The digits are made from the magnitude and the sign is put back last, so -10 gives "-a", or
  // "-0a" with padding.
  const BigInt magnitude = negative ? BigInt(-value) : value;
  std::string digits = "0";
  if (magnitude != 0) {
    Bytes bytes;
    boost::multiprecision::export_bits(magnitude, std::back_inserter(bytes), 8, true);
    digits = hex::encode(bytes);
    // The export starts at the highest non-zero byte, so at most one leading zero can appear: 10
    // exports as 0a and is cut to "a".
    if (digits.front() == '0') digits.erase(0, 1);
  }
  if (withZeroPad && digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
  return negative ? "-" + digits : digits;
}

Bytes bytes(const BigInt& value) {
  if (value == 0) return {};
  // A negative number fails on its sign, as the hexadecimal codec does.
  if (value < 0) return hex::decode(toHexString(value, true));
  Bytes out;
  boost::multiprecision::export_bits(value, std::back_inserter(out), 8);
  return out;
}

}  // namespace BigIntExtension

namespace IntExtension {

std::string toHexString(int64_t value) { return BigIntExtension::toHexString(BigInt(value), true); }

// Goes through the padded text, so 256 becomes "0100" and then the bytes 01 00. A negative value
// fails because decode rejects the "-".
Bytes bytes(int64_t value) {
  if (value == 0) return {};
  return hex::decode(toHexString(value));
}

}  // namespace IntExtension

namespace HexToBigInt {

BigInt bigInt(const Bytes& bytes) {
  BigInt out = 0;
  if (!bytes.empty()) boost::multiprecision::import_bits(out, bytes.begin(), bytes.end(), 8);
  return out;
}

}  // namespace HexToBigInt

namespace IntListExtension {

Bytes toUint8List(const std::vector<int64_t>& values) {
  Bytes out;
  out.reserve(values.size());
  // Keeps the low eight bits without a range check: 256 becomes 0 and -1 becomes 255.
  for (int64_t v : values) out.push_back(static_cast<uint8_t>(v & 0xff));
  return out;
}

}  // namespace IntListExtension

namespace Uint8ListExtension {

std::vector<int64_t> toIntList(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace Uint8ListExtension

std::string clippedForMessage(std::string_view text) {
  if (text.size() <= kMessageTextLimit) return std::string(text);
  // A text of 100 characters keeps its first 80 and ends in "... (100 characters)".
  return std::string(text.substr(0, kMessageTextLimit)) + "... (" + std::to_string(text.size()) +
         " characters)";
}

BigInt parseHexBigInt(std::string_view digits) {
  std::string_view rest = digits;
  bool negative = false;
  // The sign is taken off before the length check, so it does not count against the digit limit:
  // "-ff" gives -255, and a sign alone fails as empty.
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // The length is tested before the digits, so an oversized text is rejected without being
  // scanned.
  if (rest.empty() || rest.size() > kMaxQuantityHexDigits || !allHexDigits(rest)) {
    throw FormatError("Invalid radix-16 number: " + clippedForMessage(digits));
  }
  const BigInt value = valueOfDigits(rest);
  return negative ? BigInt(-value) : value;
}

std::optional<BigInt> tryParseQuantity(std::string_view text) {
  // Anything shorter than three characters has no digit after the prefix, so "0x" alone yields
  // nothing instead of zero.
  if (text.size() < 3 || text[0] != '0' || text[1] != 'x') return std::nullopt;
  const std::string_view digits = text.substr(2);
  if (digits.size() > kMaxQuantityHexDigits || !allHexDigits(digits)) return std::nullopt;
  return valueOfDigits(digits);
}

BigInt parseQuantity(std::string_view text) {
  std::optional<BigInt> value = tryParseQuantity(text);
  if (!value) throw QuantityError("malformed quantity: \"" + clippedForMessage(text) + "\"");
  return std::move(*value);
}

namespace HexToDecimals {
namespace {

// The parse error first (the codec's message carries the whole input: the
// log clips it), then the line the callers know.
void logNotHex(const std::exception& error) {
  logCaughtFailure(LogChannel::Web3Zor, "", error);
  logPrint(LogChannel::Web3Zor, "It is not hex decimal.");
}

}  // namespace

// A zero result does not tell a failed parse from a real zero; only the log does.
BigInt hexToBigInt(std::string_view text) {
  try {
    return parseHexBigInt(stripHexPrefix(text));
  } catch (const std::exception& e) {
    logNotHex(e);
    return 0;
  }
}

// Unlike hexToBigInt this sets no digit limit, and it takes blanks and odd lengths as decode does.
Bytes hexToBinary(std::string_view text) {
  try {
    return hex::decode(stripHexPrefix(text));
  } catch (const std::exception& e) {
    logNotHex(e);
    return {};
  }
}

}  // namespace HexToDecimals

}  // namespace zw::chain
