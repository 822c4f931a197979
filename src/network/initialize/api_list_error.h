#pragma once

#include <stdexcept>

namespace zw::net {

// A server-list asset that is not JSON or not of the expected shape.
class ApiListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace zw::net
