#pragma once

#include <stdexcept>

namespace zw::keystore {

// A JSON value of the wrong type in a keystore file; the message names the
// key and the type that was expected there.
class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zw::keystore
