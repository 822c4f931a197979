#pragma once

#include <algorithm>
#include <cctype>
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

}  // namespace zw
