/*
 * Turns text into integers of at most 256 bits, with nullopt standing for every refusal. The
 * signed reader trims blanks and takes one sign, then passes the rest to the unsigned reader. That
 * one picks hexadecimal or decimal by the prefix, and turns the hex codec's FormatError into
 * nullopt.
 */
#include "chain_client/utils/number_text.h"

namespace zw::chain {
namespace {

// 2^256 has 78 decimal digits; like hexadecimal quantities, a longer text is
// refused whatever its leading zeros.
constexpr std::size_t kMaxDecimalDigits = 78;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::optional<BigInt> tryParseDecimal(std::string_view digits) {
  // The length is checked before any arithmetic, so the big number never grows past 78 digits.
  if (digits.empty() || digits.size() > kMaxDecimalDigits) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  BigInt value = 0;
  for (const char c : digits) value = value * 10 + (c - '0');
  // 78 digits can still spell a number up to 10^78 - 1, above 2^256 (about 1.16 * 10^77), so the
  // value is checked too.
  if ((value >> 256) != 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<BigInt> tryParseUnsignedInteger(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // One prefix only: the rest must be digits, and 0x0x1 is no number.
    const std::string_view digits = text.substr(2);
    // A sign belongs before the prefix: "-0x1" can pass through tryParseInteger, "0x-1" cannot.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
    try {
      return parseHexBigInt(digits);
    } catch (const FormatError&) {
      return std::nullopt;
    }
  }
  return tryParseDecimal(text);
}

std::optional<BigInt> tryParseInteger(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // No blank or second sign is skipped after the first, so "- 5" and "+-5" fail here, while "
  // -0x10 " gives -16.
  std::optional<BigInt> value = tryParseUnsignedInteger(text);
  if (value && negative) *value = -*value;
  return value;
}

}  // namespace zw::chain
