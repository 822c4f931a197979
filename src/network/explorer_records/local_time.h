#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace zw::net {

// Where "now" comes from. Records that fall back to the current time and the
// explorer client's timing take one, so stored bodies and results can be
// checked against a fixed time.
using Clock = std::function<std::chrono::system_clock::time_point()>;

// The wall clock.
const Clock& systemClock();

// Local time as "2021-05-03 15:04:05.123456" (six fraction digits).
std::string localTimeText(std::chrono::system_clock::time_point when);

}  // namespace zw::net
