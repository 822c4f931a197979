#include "bridge/start_trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace zw::bridge {
namespace {

double monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The time the steps are counted from: the launcher's, when it put the
// moment it started the program (CLOCK_MONOTONIC, in milliseconds, within
// the last minute) in the variable; else the first step's ("1" and the
// like).
double began(const char* variable) {
  const double now = monotonicMs();
  char* end = nullptr;
  const double launched = std::strtod(variable, &end);
  return end != variable && launched <= now && launched > now - 60000 ? launched : now;
}

}  // namespace

void startMark(const char* step) {
  static const char* variable = std::getenv("ZW_START_TRACE");
  if (variable == nullptr) return;
  static const double from = began(variable);
  std::fprintf(stderr, "start-trace %.1f ms %s\n", monotonicMs() - from, step);
}

}  // namespace zw::bridge
