#pragma once

#include <string_view>

namespace zw {

// Checks text from outside before it is taken as UTF-8.
class Utf8Text {
 public:
  // Well-formed UTF-8: no stray continuation bytes, no truncated sequences,
  // no overlong forms, no surrogates, nothing past U+10FFFF.
  static bool isValid(std::string_view text);
};

}  // namespace zw
