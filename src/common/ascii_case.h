#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace zw {

// Whether two texts are the same but for the case of ASCII letters: header
// names, hexadecimal addresses. Other bytes must match exactly.
inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The text with its ASCII capitals made small, for a key that must not
// depend on how a hexadecimal hash or address was written.
inline std::string asciiLowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

}  // namespace zw
