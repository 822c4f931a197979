#pragma once

#include <stdexcept>

namespace zw::keystore {

// The session cipher refused its input: a key of no AES size, an IV that is
// not 16 bytes, or data whose padding is not PKCS7 (a wrong key or damaged
// data).
class SessionCipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zw::keystore
