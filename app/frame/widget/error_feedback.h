#pragma once

#include <chrono>
#include <exception>
#include <string_view>

namespace zw::frame {

// A failure the person must hear of: its translated message as an error toast
// for `shown` (errorText), its own message to the log as "<where> failed:
// <message>" (logCaughtFailure). Never throws.
void showFailure(std::string_view where, const std::exception_ptr& error,
                 std::chrono::milliseconds shown) noexcept;

}  // namespace zw::frame
