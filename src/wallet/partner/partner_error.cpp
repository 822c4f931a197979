/*
 * Cuts foreign text to a number of UTF-8 sequences, judged by lead byte alone, with control bytes
 * turned into blanks and stray high bytes into U+FFFD.
 */
#include "wallet/partner/partner_error.h"

namespace zw::wallet {

std::string partnerText(const std::string& text, std::size_t limit) {
  std::string out;
  std::size_t characters = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 1;
    // Tested before the next sequence is taken, so a limit of 3 leaves "abc" whole and cuts "abcd"
    // to "abc" plus the ellipsis.
    if (characters == limit) {
      out += "\u2026";
      return out;
    }
    if (i + length > text.size()) break;
    if (length == 1 && (lead < 0x20 || lead == 0x7F || lead >= 0x80)) {
      out += lead >= 0x80 ? "\uFFFD" : " ";
    } else {
      out.append(text, i, length);
    }
    i += length;
    ++characters;
  }
  return out;
}

}  // namespace zw::wallet
