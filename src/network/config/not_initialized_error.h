#pragma once

#include <stdexcept>

namespace zw::config {

// A process-wide value read before the step that sets it has run.
class NotInitializedError : public std::logic_error {
 public:
  NotInitializedError() : std::logic_error("not initialized.") {}
};

}  // namespace zw::config
