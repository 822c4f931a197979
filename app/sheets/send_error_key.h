#pragma once

#include <exception>
#include <string_view>

namespace zw::sheets {

// The translation key of why a send failed: the wallet's own failures by
// their kind, everything else as the bridge words it.
std::string_view sendErrorKey(const std::exception_ptr& error) noexcept;

}  // namespace zw::sheets
