#include "keystore/password_rule.h"

namespace zw::keystore {

bool meetsPasswordRule(std::u16string_view password) {
  std::size_t characters = 0;
  for (std::size_t i = 0; i < password.size(); ++i) {
    const char16_t unit = password[i];
    // A high surrogate followed by a low one is one character.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < password.size() && password[i + 1] >= 0xDC00 &&
        password[i + 1] <= 0xDFFF) {
      ++i;
    }
    ++characters;
  }
  return characters >= kMinimumPasswordLength;
}

bool meetsPasswordRule(std::string_view utf8Password) {
  std::size_t characters = 0;
  // Every byte but a continuation byte (10xxxxxx) starts a character.
  for (const char byte : utf8Password) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++characters;
  }
  return characters >= kMinimumPasswordLength;
}

}  // namespace zw::keystore
