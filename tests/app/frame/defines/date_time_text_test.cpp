#include "frame/defines/date_time_text.h"

#include <gtest/gtest.h>

#include <QLocale>

#include "frame/defines/translations.h"
#include "support/app_test_support.h"

namespace zw::frame {
namespace {

using std::chrono::seconds;
using TimePoint = DateTimeText::TimePoint;

// 2021-05-03 00:30:00 UTC.
const TimePoint kMoment{seconds(1620001800)};

// The zorvane explorer writes UTC wall-clock text; the history updater reads
// it as local time, so in each zone the stored moment is that text taken as
// local time. Shown again, it must be the true moment in the zone.
TEST(DateTimeTextTest, ZorvaneTimesShowTheirTrueMomentInEveryZone) {
  struct Case {
    const char* zone;
    int64_t offset;  // the zone's offset from UTC at that date, in seconds
    const char* shown;
  };
  for (const Case& c : {Case{"UTC", 0, "2021-05-03 00:30:00.000"},
                        Case{"Asia/Seoul", 9 * 3600, "2021-05-03 09:30:00.000"},
                        Case{"America/New_York", -4 * 3600, "2021-05-02 20:30:00.000"},
                        Case{"Asia/Kolkata", 5 * 3600 + 1800, "2021-05-03 06:00:00.000"}}) {
    SCOPED_TRACE(c.zone);
    const apptest::ScopedTimeZone zone(c.zone);
    // "2021-05-03 00:30:00" read as local time.
    const TimePoint stored = kMoment - seconds(c.offset);
    EXPECT_EQ(DateTimeText::zorvane(stored), c.shown);
    EXPECT_EQ(DateTimeText::historyTime("000000000101", stored), c.shown);
    EXPECT_EQ(DateTimeText::local(kMoment), c.shown) << "a true moment shows as it is";
    EXPECT_EQ(DateTimeText::historyTime("010000000002", kMoment), c.shown);
  }
}

TEST(DateTimeTextTest, WritesMillisecondsAndMicrosecondsOnlyWhenThereAreAny) {
  const apptest::ScopedTimeZone zone("UTC");
  EXPECT_EQ(DateTimeText::local(kMoment + std::chrono::milliseconds(7)), "2021-05-03 00:30:00.007");
  EXPECT_EQ(DateTimeText::local(kMoment + std::chrono::microseconds(7042)),
            "2021-05-03 00:30:00.007042");
  EXPECT_EQ(DateTimeText::local(TimePoint{}), "1970-01-01 00:00:00.000");
}

// The address book's dates were written in the system's locale: a German
// system showed "05.03.24" on English screens, and English showed the year
// in two digits. The screens' language decides, and the year is whole.
TEST(DateTimeTextTest, ADayIsWrittenInTheScreensLanguageWithTheWholeYear) {
  const apptest::ScopedTimeZone zone("Asia/Seoul");
  const QLocale system;
  QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
  // 2024-03-04 16:00 UTC: already the 5th in Seoul.
  const TimePoint when{seconds(1709568000)};
  const struct {
    std::string_view language;
    const char* shown;
  } cases[] = {{Translations::kEnglish, "3/5/2024"}, {Translations::kKorean, "2024. 3. 5."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.language));
    Translations::setLocale(c.language);
    EXPECT_EQ(DateTimeText::yearMonthDay(when), c.shown);
  }
  Translations::setLocale(Translations::kEnglish);
  QLocale::setDefault(system);
}

TEST(DateTimeTextTest, IsoTimesOfPricesAndTheEpochWhenThereIsNone) {
  const apptest::ScopedTimeZone zone("Asia/Seoul");
  struct Case {
    std::optional<std::string> text;
    const char* shown;
  };
  for (const Case& c : {Case{"2026-12-13T10:00:00.123Z", "2026-12-13 19:00:00.123"},
                        Case{"2026-12-13T10:00:00+09:00", "2026-12-13 10:00:00.000"},
                        Case{std::nullopt, "1970-01-01 09:00:00.000"},
                        Case{"yesterday", "1970-01-01 09:00:00.000"}}) {
    SCOPED_TRACE(c.text.value_or("(none)"));
    EXPECT_EQ(DateTimeText::iso(c.text), c.shown);
  }
}

}  // namespace
}  // namespace zw::frame
