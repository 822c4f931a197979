#pragma once

#include <QString>
#include <chrono>
#include <optional>
#include <string>

namespace zw::frame {

// How the screens write a moment: in the computer's own time zone, as
// "yyyy-MM-dd HH:mm:ss.zzz", with three more digits when the microseconds
// are not zero.
class DateTimeText {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  static QString local(TimePoint when);
  // A zorvane explorer time as stored: the explorer writes UTC wall-clock
  // text, which the history updater read as local time. The stored fields
  // are taken back as UTC, so the moment shows right in every zone.
  static QString zorvane(TimePoint stored);
  // A history row's time by its coin's chain: zorvane times as above, every
  // other chain's as it is.
  static QString historyTime(const std::string& currencyId, TimePoint stored);
  // An ISO-8601 text ("2026-12-13T10:00:00.000Z"); the Unix epoch when it is
  // absent or does not read.
  static QString iso(const std::optional<std::string>& text);
  // The day of a moment, in the computer's own time zone, as the screens'
  // language writes a year, month and day, the year whole: "3/5/2024",
  // "2024. 3. 5.". The system's own locale may be another language's.
  static QString yearMonthDay(TimePoint when);
};

}  // namespace zw::frame
