#pragma once

#include <stdexcept>

namespace zw::chain {

// A JSON-RPC POST answered with a status other than 200. The message is
// always "Failed to load post"; the status is kept for callers that care.
class RpcStatusError : public std::runtime_error {
 public:
  explicit RpcStatusError(long status)
      : std::runtime_error("Failed to load post"), status_(status) {}
  long status() const { return status_; }

 private:
  long status_;
};

}  // namespace zw::chain
