#pragma once

#include <stdexcept>

namespace zw::keystore {

// A keystore that cannot be read or used. The message is the system's own
// text ("invalid mac.", "invalid iv.", "kdfParams is null.", ...), which
// callers and tests compare exactly.
class KeystoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zw::keystore
