/*
 * Strips the hexadecimal prefix through one shared helper and, for amounts, reads the rest in base
 * 16.
 */
#include "keystore/string_to_big_int.h"

#include <algorithm>
#include <cctype>

namespace zw::keystore {

namespace StringToBigInt {

std::string removeHexHeading(std::string_view text) { return std::string(stripHexPrefix(text)); }

chain::BigInt toBigInt(std::string_view text) {
  const std::string_view digits = stripHexPrefix(text);
  // isxdigit is undefined for negative values, which a plain char above 0x7f can be; hence
  // unsigned char.
  const bool allHex = std::all_of(digits.begin(), digits.end(),
                                  [](unsigned char c) { return std::isxdigit(c) != 0; });
  // "0x1g" ends here with 0, while "0x1f" goes on and gives 31.
  if (!digits.empty() && !allHex) return 0;
  return chain::parseHexBigInt(digits);
}

}  // namespace StringToBigInt

std::optional<std::string> hexStringRemoveHexHeading(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  return StringToBigInt::removeHexHeading(*text);
}

std::string safeHexStringRemoveHexHeading(const std::optional<std::string>& text) {
  return hexStringRemoveHexHeading(text).value_or("");
}

}  // namespace zw::keystore
