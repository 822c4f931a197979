/*
 * Checks parseExplorerTime(), which turns the explorer's date and time text into a point in time.
 * The fixture puts the process in a UTC+9 zone before each test and restores the former one
 * afterwards, so the expected Unix seconds hold on any machine. One test compares readable texts
 * with those seconds, the other expects std::invalid_argument for texts of another shape or with
 * impossible dates.
 */
#include "network/updater/explorer_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "updater_test_bed.h"

namespace zw::net {
namespace {

using testing::unixSeconds;

// Runs the test body in a fixed zone, so "local time" has a known offset.
class ExplorerTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string because the pointer from getenv() may not survive the setenv() below.
    if (const char* tz = std::getenv("TZ")) saved_ = tz;
    hadTz_ = std::getenv("TZ") != nullptr;
    setenv("TZ", "KST-9", 1);  // UTC+9, no daylight saving; needs no zone files
    tzset();
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool hadTz_ = false;
};

TEST_F(ExplorerTimeTest, ReadsLocalTimeOnTheTwentyFourHourClock) {
  struct Case {
    const char* text;
    int64_t unix;
  };
  // Compared in whole seconds, so 15:04:05.123456 gives the same number as 15:04:05.
  const Case cases[] = {
      {"2021-05-03T15:04:05", 1620021845},                                       // 06:04:05 UTC
      {"2021-05-03T00:00:00", 1619967600}, {"2021-05-03T12:30:00", 1620012600},  // noon stays noon
      {"2021-05-03T23:59:59", 1620053999}, {"2021-05-03T15:04:05.123456", 1620021845},
      {"2024-02-29T09:00:00", 1709164800}, {"2021-05-03 15:04:05.000000", 1620021845},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(unixSeconds(parseExplorerTime(c.text)), c.unix);
  }
}

TEST_F(ExplorerTimeTest, RefusesAnythingElse) {
  for (const char* text :
       {"", "2021-05-03", "2021-05-03T15:04", "2021-13-03T15:04:05", "2021-04-31T10:00:00",
        "2023-02-29T10:00:00", "2021-05-03T24:00:00", "2021-05-03T15:04:05Z",
        "2021-05-03T15:04:05.", "2021-05-03T15:04:05+09:00", "20x1-05-03T15:04:05"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(parseExplorerTime(text), std::invalid_argument);
  }
}

}  // namespace
}  // namespace zw::net
