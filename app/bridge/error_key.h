#pragma once

#include <exception>
#include <string_view>

namespace zw::bridge {

// The translation key of the message a person sees when a core operation
// fails: the one place that turns core errors into user-facing text. The
// error's own message stays for the log. Never throws; an unknown failure
// gives "unknown_error".
std::string_view errorKey(const std::exception_ptr& error) noexcept;

}  // namespace zw::bridge
