/*
 * Turns a fixed-layout time text into a clock time, or throws. Length and separators are checked
 * first so that the digits can be read by position; the fields are then range-checked and
 * converted as local time.
 */
#include "network/updater/explorer_time.h"

#include <ctime>
#include <stdexcept>
#include <string>

namespace zw::net {
namespace {

// Does not check the text's length: the caller must ensure that at + width lies within it. A sign
// or blank fails.
bool readNumber(std::string_view text, std::size_t at, std::size_t width, int& out) {
  out = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    out = out * 10 + (text[i] - '0');
  }
  return true;
}

}  // namespace

std::chrono::system_clock::time_point parseExplorerTime(std::string_view text) {
  const auto fail = [&] {
    return std::invalid_argument("not a transaction time: \"" + std::string(text) + "\"");
  };
  if (text.size() < 19 || text[4] != '-' || text[7] != '-' || (text[10] != 'T' && text[10] != ' ') || text[13] != ':' ||
      text[16] != ':') {
    throw fail();
  }
  // Index 19 follows the seconds: ".123" passes there, while a lone dot or a "Z" throws.
  if (text.size() > 19) {
    if (text[19] != '.' || text.size() == 20) throw fail();
    for (std::size_t i = 20; i < text.size(); ++i) {
      if (text[i] < '0' || text[i] > '9') throw fail();
    }
  }
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!readNumber(text, 0, 4, year) || !readNumber(text, 5, 2, month) ||
      !readNumber(text, 8, 2, day) || !readNumber(text, 11, 2, hour) ||
      !readNumber(text, 14, 2, minute) || !readNumber(text, 17, 2, second)) {
    throw fail();
  }
  // Day 31 passes for every month here; the comparison after mktime refuses 31 April.
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59) {
    throw fail();
  }
  std::tm fields{};
  // 2021-05 becomes tm_year 121 and tm_mon 4.
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  // Lets mktime work out whether summer time applies; the zero from initialisation would declare
  // standard time.
  fields.tm_isdst = -1;
  std::tm normalised = fields;
  const std::time_t when = std::mktime(&normalised);
  // mktime rolls 31 April over into May; such a date is not a real one.
  if (when == static_cast<std::time_t>(-1) || normalised.tm_mday != day ||
      normalised.tm_mon != month - 1) {
    throw fail();
  }
  return std::chrono::system_clock::from_time_t(when);
}

}  // namespace zw::net
