#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "common/log.h"

namespace zw::config {

namespace detail {

template <class T>
concept Streamable = requires(std::ostream& os, const T& v) {
  os << v;
};

// The text form of any value the application logs.
template <class T>
std::string logText(const T& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (std::is_convertible_v<const V&, std::string_view>) {
    return std::string(std::string_view(value));
  } else if constexpr (std::is_same_v<V, bool>) {
    return value ? "true" : "false";
  } else if constexpr (std::is_base_of_v<std::exception, V>) {
    return value.what();
  } else if constexpr (std::is_same_v<V, nlohmann::json> ||
                       std::is_same_v<V, nlohmann::ordered_json>) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } else if constexpr (std::is_same_v<V, std::exception_ptr>) {
    try {
      if (value) std::rethrow_exception(value);
      return "null";
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "unknown failure";
    }
  } else if constexpr (Streamable<V>) {
    std::ostringstream out;
    out << value;
    return out.str();
  } else {
    static_assert(Streamable<V>, "logPrint needs a value with a text form");
  }
}

template <class T>
std::string logText(const std::optional<T>& value) {
  return value ? logText(*value) : std::string("null");
}

template <class T>
void logTo(LogChannel channel, const T& value) noexcept {
  if (!isLogEnabled(channel)) return;
  try {
    zw::logPrint(channel, logText(value));
  } catch (...) {
    // A value whose text form fails is not worth failing the caller for.
  }
}

}  // namespace detail

// The application's debug log: one line with the value's text form while the
// "log_print_main" switch is on. Never throws.
template <class T>
void logPrint(const T& value) noexcept {
  detail::logTo(LogChannel::Main, value);
}

// The same for the Bitcoin tools, under "log_print_btc".
template <class T>
void btcLogPrint(const T& value) noexcept {
  detail::logTo(LogChannel::Btc, value);
}

}  // namespace zw::config
