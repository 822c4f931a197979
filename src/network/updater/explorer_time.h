#pragma once

#include <chrono>
#include <string_view>

namespace zw::net {

// The zorvane explorer's transaction time, "2021-05-03T15:04:05" in local
// time; a blank in place of the "T" and a fraction of a second after it
// (".123") are accepted, the fraction dropped.
// The hour is read on the 24-hour clock. std::invalid_argument for any other
// text or a date that does not exist.
std::chrono::system_clock::time_point parseExplorerTime(std::string_view text);

}  // namespace zw::net
