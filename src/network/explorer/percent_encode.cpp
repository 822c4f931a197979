/*
 * Escapes a text byte by byte, so a multi-byte UTF-8 character becomes several %XX groups.
 */
#include "network/explorer/percent_encode.h"

namespace zw::net {

namespace {
bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}
}  // namespace

std::string percentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  // Unsigned bytes keep c >> 4 within 0 to 15 for values above 0x7F. "/" is 0x2F and becomes
  // "%2F"; "%" itself becomes "%25", so encoding twice changes the text again.
  for (unsigned char c : value) {
    if (isUnreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

}  // namespace zw::net
