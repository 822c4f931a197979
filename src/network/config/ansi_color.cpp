/*
 * Puts a terminal colour sequence before the text and a reset after it, so the colour ends there.
 */
#include "network/config/ansi_color.h"

namespace zw::config {
namespace {

constexpr std::string_view kReset = "\x1b[0m";

std::string wrap(std::string_view colour, std::string_view text) {
  std::string out;
  // "ok" in green takes 5 + 2 + 4 = 11 bytes.
  out.reserve(colour.size() + text.size() + kReset.size());
  out.append(colour).append(text).append(kReset);
  return out;
}

}  // namespace

std::string AnsiColor::consoleGreen(std::string_view text) { return wrap("\x1b[32m", text); }

std::string AnsiColor::consoleYellow(std::string_view text) { return wrap("\x1b[33m", text); }

}  // namespace zw::config
