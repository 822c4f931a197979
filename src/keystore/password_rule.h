#pragma once

#include <cstddef>
#include <string_view>

namespace zw::keystore {

// A wallet's password has at least this many characters. The passwords the
// wallet makes a file or a wallet with (an export file's, an imported
// wallet's new one) follow the same rule, so a file carrying every key is
// never held by less than the wallet itself.
inline constexpr std::size_t kMinimumPasswordLength = 4;

// Whether a password has at least kMinimumPasswordLength characters, a
// character being one Unicode code point however the text is stored: two
// emoji are two characters, not the four UTF-16 units or eight bytes they
// take. A lone surrogate counts as one character; in UTF-8 every byte but a
// continuation byte begins one.
bool meetsPasswordRule(std::u16string_view password);
bool meetsPasswordRule(std::string_view utf8Password);

}  // namespace zw::keystore
