/*
 * Converts time points to and from Unix counts and local text, and looks up values in a result
 * row. Seconds are derived from milliseconds, so both share one rounding towards zero.
 */
#include "database/sql_value.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "database/database_error.h"

namespace zw::db {

int64_t toUnixMillis(DateTime time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

int64_t toUnixSeconds(DateTime time) { return toUnixMillis(time) / 1000; }

DateTime fromUnixSeconds(int64_t seconds) {
  constexpr int64_t kEarliest =
      std::chrono::duration_cast<std::chrono::seconds>(DateTime::duration::min()).count();
  // Clamping comes before the conversion, because scaling an out-of-range count to the clock's
  // finer ticks would overflow.
  seconds = std::clamp(seconds, kEarliest, kLatestUnixSeconds);
  return DateTime(std::chrono::duration_cast<DateTime::duration>(std::chrono::seconds(seconds)));
}

std::string toLocalTimeText(DateTime time) {
  const int64_t ms = toUnixMillis(time);
  int64_t secs = ms / 1000;
  int64_t rem = ms % 1000;
  // Before 1970 the remainder is negative, so a second is borrowed: -1 ms gives 0 and -1, then
  // second -1 and .999.
  if (rem < 0) {
    rem += 1000;
    secs -= 1;
  }
  const std::time_t t = static_cast<std::time_t>(secs);
  std::tm local{};
  localtime_r(&t, &local);
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(rem));
  return buf;
}

const SqlValue* ResultRow::find(std::string_view name) const {
  for (size_t i = 0; i < names_->size(); ++i) {
    // Names and values are parallel by index; with duplicate names the first column wins.
    if ((*names_)[i] == name) return &values_[i];
  }
  return nullptr;
}

const SqlValue& ResultRow::first() const {
  if (values_.empty()) throw DatabaseError("the result has no column");
  return values_.front();
}

}  // namespace zw::db
