#include "common/utf8_text.h"

#include <cstdint>
#include <string>
#include <utility>

namespace zw {
namespace {

// The code point of the UTF-8 sequence at `at` and its length; length 0
// for a byte that starts no well-formed sequence.
std::pair<uint32_t, size_t> decodeUtf8(std::string_view text, size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  const size_t length = (c & 0xE0) == 0xC0   ? 2
                        : (c & 0xF0) == 0xE0 ? 3
                        : (c & 0xF8) == 0xF0 ? 4
                                             : 0;
  if (length == 0 || at + length > text.size()) return {0, 0};
  uint32_t codePoint = c & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[at + k]);
    if ((next & 0xC0) != 0x80) return {0, 0};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (codePoint < kSmallest[length] || codePoint > 0x10FFFF ||
      (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
    return {0, 0};
  }
  return {codePoint, length};
}

// Characters that change how the text around them shows, or show as
// nothing: C1 controls (a terminal takes U+009B as the start of an escape
// sequence), the marks that reorder text, the separators some viewers break
// lines at, and the soft hyphen, zero-width characters and byte-order mark
// that hide between two letters.
bool isInvisibleControl(uint32_t codePoint) {
  return (codePoint >= 0x80 && codePoint <= 0x9F) || codePoint == 0xAD || codePoint == 0x061C ||
         (codePoint >= 0x200B && codePoint <= 0x200F) ||
         (codePoint >= 0x2028 && codePoint <= 0x202E) ||
         (codePoint >= 0x2060 && codePoint <= 0x2064) ||
         (codePoint >= 0x2066 && codePoint <= 0x2069) || codePoint == 0xFEFF;
}

void appendHex(std::string& out, uint32_t value, int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
    out.push_back(kDigits[(value >> shift) & 0xf]);
}

}  // namespace

std::string Utf8Text::escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\') {
      // Doubled: a backslash and an "n" in the text must not read as a line end.
      out += "\\\\";
      ++i;
      continue;
    }
    if (c >= 0x20 && c < 0x7f) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    if (c < 0x80) {
      switch (c) {
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          out += "\\x";
          appendHex(out, c, 2);
      }
      ++i;
      continue;
    }
    const auto [codePoint, length] = decodeUtf8(text, i);
    if (length == 0) {
      out += "\\x";
      appendHex(out, c, 2);
      ++i;
    } else if (isInvisibleControl(codePoint)) {
      out += "\\u";
      appendHex(out, codePoint, 4);
      i += length;
    } else {
      out.append(text.substr(i, length));
      i += length;
    }
  }
  return out;
}

bool Utf8Text::isValid(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t length = decodeUtf8(text, i).second;
    if (length == 0) return false;
    i += length;
  }
  return true;
}

}  // namespace zw
