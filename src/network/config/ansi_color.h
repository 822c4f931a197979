#pragma once

#include <string>
#include <string_view>

namespace zw::config {

// Coloured console text, for lines a developer should spot in the debug log.
struct AnsiColor {
  static std::string consoleGreen(std::string_view text);
  static std::string consoleYellow(std::string_view text);
};

}  // namespace zw::config
