/*
 * Turns moments into screen text. The public methods reduce their input to microseconds since the
 * epoch and pass it to one writer, which applies the local time zone; only the day form goes
 * through the language's own date pattern instead.
 */
#include "frame/defines/date_time_text.h"

#include <QDateTime>
#include <QLocale>
#include <ctime>

#include "frame/defines/translations.h"

namespace zw::frame {
namespace {

using std::chrono::duration_cast;
using std::chrono::microseconds;

QString write(int64_t micros) {
  // Division truncates toward zero, so a moment before 1970 needs a borrow: -1 becomes ms -1 and
  // rest 999, written as ".999999" of the second before the epoch.
  int64_t ms = micros / 1000;
  int64_t rest = micros % 1000;
  if (rest < 0) {
    rest += 1000;
    ms -= 1;
  }
  QString text = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime)
                     .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
  if (rest != 0) text += QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
  return text;
}

int64_t microsOf(DateTimeText::TimePoint when) {
  return duration_cast<microseconds>(when.time_since_epoch()).count();
}

}  // namespace

QString DateTimeText::local(TimePoint when) { return write(microsOf(when)); }

QString DateTimeText::zorvane(TimePoint stored) {
  const int64_t micros = microsOf(stored);
  int64_t seconds = micros / 1000000;
  int64_t fraction = micros % 1000000;
  if (fraction < 0) {
    fraction += 1000000;
    seconds -= 1;
  }
  const auto asTime = static_cast<std::time_t>(seconds);
  // Reading the local fields back as UTC undoes the wrong zone. At UTC+9, a stored 01:00Z yields
  // the fields 10:00, which timegm takes as 10:00Z, shown as 19:00.
  std::tm fields{};
  if (localtime_r(&asTime, &fields) == nullptr) return write(micros);
  const std::time_t utc = timegm(&fields);
  return write(static_cast<int64_t>(utc) * 1000000 + fraction);
}

QString DateTimeText::historyTime(const std::string& currencyId, TimePoint stored) {
  return currencyId.starts_with("00") ? zorvane(stored) : local(stored);
}

QString DateTimeText::iso(const std::optional<std::string>& text) {
  QDateTime parsed;
  if (text) parsed = QDateTime::fromString(QString::fromStdString(*text), Qt::ISODateWithMs);
  const int64_t ms = parsed.isValid() ? parsed.toMSecsSinceEpoch() : 0;
  return write(ms * 1000);
}

QString DateTimeText::yearMonthDay(TimePoint when) {
  const QLocale language = Translations::qtLocale();
  // The check keeps a pattern that already has "yyyy" from being doubled to eight letters.
  QString format = language.dateFormat(QLocale::ShortFormat);
  if (!format.contains(QStringLiteral("yyyy")))
    format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
  const int64_t ms = duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  return language.toString(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date(), format);
}

}  // namespace zw::frame
