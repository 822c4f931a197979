#pragma once

#include <algorithm>
#include <string_view>

namespace zw::keystore {

// Whether a hexadecimal field of a crypto section holds whole bytes (an even
// number of digits, blanks not counted). Every writer puts two digits per
// byte; an odd count means the field was cut or altered, and reading it with
// a leading "0" would give bytes that only fail later as a wrong password.
inline bool holdsWholeBytes(std::string_view text) {
  return std::count_if(text.begin(), text.end(), [](char c) { return c != ' '; }) % 2 == 0;
}

}  // namespace zw::keystore
