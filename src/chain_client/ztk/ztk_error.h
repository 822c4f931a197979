#pragma once

#include <stdexcept>
#include <string>

namespace zw::chain {

// Every failure to read a token-contract payload is a ZtkError, so a caller
// that only needs "undecodable" catches one type. The message says which part
// of the payload was wrong.
class ZtkError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Something the payload should hold is missing: too few items, parameters or
// record fields, or RLP lengths that run past the end of the input.
class ZtkRangeError : public ZtkError {
 public:
  using ZtkError::ZtkError;
};

// Something has the wrong shape: a nested list where a byte string belongs or
// the other way round.
class ZtkTypeError : public ZtkError {
 public:
  using ZtkError::ZtkError;
};

// The standard number or the method code names nothing we know. The message
// names "ztkMethod" for an unknown standard and the family ("ztk20method", ...)
// for an unknown code.
class ZtkUnknownMethodError : public ZtkError {
 public:
  using ZtkError::ZtkError;
};

}  // namespace zw::chain
