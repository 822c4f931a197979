#pragma once

#include <string>
#include <string_view>

namespace zw {

// Text from outside: checked before it is taken as UTF-8, escaped before it
// is shown on one line.
class Utf8Text {
 public:
  // Well-formed UTF-8: no stray continuation bytes, no truncated sequences,
  // no overlong forms, no surrogates, nothing past U+10FFFF.
  static bool isValid(std::string_view text);

  // The text with everything that could change how the rest of it reads
  // written out: a control character (C0, DEL, C1), a mark that reorders
  // text, a line or paragraph separator, a character that shows as nothing
  // (soft hyphen, zero-width, byte-order mark) and a byte that is not UTF-8
  // become "\n", "\r", "\t", "\x1b", "\xNN" or "\u202e". A backslash
  // is doubled, so each escape reads back one way only. Letters of any
  // script stay as they are. For text from outside shown in one line: a
  // log line, a value on a confirmation.
  static std::string escaped(std::string_view text);
};

}  // namespace zw
