#include "chain_client/utils/hex.h"

#include <iostream>
#include <iterator>

#include "common/log.h"

namespace zw::chain {
namespace {

constexpr char kDigits[] = "0123456789abcdef";

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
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
  BigInt magnitude = negative ? BigInt(-value) : value;
  std::string digits;
  if (magnitude == 0) {
    digits = "0";
  } else {
    while (magnitude > 0) {
      digits.push_back(kDigits[static_cast<unsigned>(magnitude & 0x0f)]);
      magnitude >>= 4;
    }
    std::reverse(digits.begin(), digits.end());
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
  for (int64_t v : values) out.push_back(static_cast<uint8_t>(v & 0xff));
  return out;
}

}  // namespace IntListExtension

namespace Uint8ListExtension {

std::vector<int64_t> toIntList(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace Uint8ListExtension

BigInt parseHexBigInt(std::string_view digits) {
  std::string_view rest = digits;
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  if (rest.empty()) throw FormatError("Invalid radix-16 number: " + std::string(digits));
  BigInt out = 0;
  for (char c : rest) {
    const int v = digitValue(c);
    if (v < 0) throw FormatError("Invalid radix-16 number: " + std::string(digits));
    out <<= 4;
    out |= v;
  }
  return negative ? BigInt(-out) : out;
}

namespace HexToDecimals {

BigInt hexToBigInt(std::string_view text) {
  try {
    return parseHexBigInt(stripHexPrefix(text));
  } catch (const std::exception& e) {
    std::cout << e.what() << std::endl;
    logPrint(LogChannel::Web3Zor, "It is not hex decimal.");
    return 0;
  }
}

Bytes hexToBinary(std::string_view text) {
  try {
    return hex::decode(stripHexPrefix(text));
  } catch (const std::exception& e) {
    std::cout << e.what() << std::endl;
    logPrint(LogChannel::Web3Zor, "It is not hex decimal.");
    return {};
  }
}

}  // namespace HexToDecimals

}  // namespace zw::chain
