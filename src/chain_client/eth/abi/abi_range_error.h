#pragma once

#include <stdexcept>

namespace zw::chain::eth {

// ABI data that does not fit: returned data shorter than its outputs need,
// an offset or length running past the end, or a value too long for its word.
// The message says where.
class AbiRangeError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace zw::chain::eth
