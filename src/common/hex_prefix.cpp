/*
 * Drops the prefix by narrowing the view, so stripHexPrefix's result lives only as long as its
 * input.
 */
#include "common/hex_prefix.h"

namespace zw {

std::string_view stripHexPrefix(std::string_view text) {
  if (text.size() >= 2 && text[0] == '0' && text[1] == 'x') text.remove_prefix(2);
  return text;
}

std::string withoutHexPrefix(std::string_view text) { return std::string(stripHexPrefix(text)); }

}  // namespace zw
