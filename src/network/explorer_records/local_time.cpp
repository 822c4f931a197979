#include "network/explorer_records/local_time.h"

#include <cstdio>
#include <ctime>

namespace zw::net {

const Clock& systemClock() {
  static const Clock clock = [] { return std::chrono::system_clock::now(); };
  return clock;
}

std::string localTimeText(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // Floor, not truncate, so times before 1970 keep a non-negative fraction.
  auto seconds = floor<std::chrono::seconds>(when);
  // Within [0, 999999] already; the modulo lets GCC see that the field is six
  // digits wide and not warn of a truncated text.
  const auto micros =
      static_cast<unsigned>(duration_cast<microseconds>(when - seconds).count() % 1000000);
  std::time_t whole = system_clock::to_time_t(seconds);
  std::tm local{};
  localtime_r(&whole, &local);
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%06u", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                micros);
  return text;
}

}  // namespace zw::net
