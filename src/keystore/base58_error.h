#pragma once

#include <stdexcept>

namespace zw::keystore {

// Base58 text that does not decode: a character outside the alphabet
// ("Invalid character for Base58Check"), or Base58Check data whose check
// hash or length is wrong.
class Base58Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zw::keystore
