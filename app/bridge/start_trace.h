#pragma once

namespace zw::bridge {

// With ZW_START_TRACE set, prints to standard error when each step of the
// start was reached ("start-trace 123.4 ms window painted"), so that what
// sits before the first window shows. The times count from the moment the
// variable holds (CLOCK_MONOTONIC in milliseconds, as a launcher that
// measures the start sets it), else from the first step. Costs a check of
// one pointer otherwise. Any thread.
void startMark(const char* step);

}  // namespace zw::bridge
