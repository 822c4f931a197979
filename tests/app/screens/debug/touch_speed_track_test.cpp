/*
 * Drives the tap counter with made-up clock times, so a ten-second run is checked without waiting.
 * initTapTrack opens the run, the first tick fixes its zero, later ticks move the elapsed time,
 * and a tap is stamped with the latest tick. Rates change only when computeRates is called, and
 * they are held in tenths of a tap per second.
 */
#include "screens/debug/touch_speed_track.h"

#include <gtest/gtest.h>

#include <cmath>

#include "screens/debug/touch_speed_test.h"

namespace zw::screens {
namespace {

constexpr int64_t kT0 = 1'700'000'000'000;

TEST(TouchSpeedTrack, ZeroTapsReadZeroUntilTheClockRunsThenOne) {
  TouchSpeedTrack track;
  track.computeRates();
  EXPECT_EQ(track.averageRate(), 0.0);
  EXPECT_EQ(track.remainTime(), 10.0);
  track.tapping();
  EXPECT_EQ(track.tapCount(), 0) << "a tap before the run is not counted";
  track.initTapTrack();
  EXPECT_TRUE(track.timing());
  track.tick(kT0);
  track.computeRates();
  EXPECT_EQ(track.averageRate(), 0.0) << "elapsed is still 0";
  track.tick(kT0 + 10);
  track.computeRates();
  EXPECT_DOUBLE_EQ(track.averageRate(), 10.0) << "no tap reads 1.00 taps per second";
  EXPECT_DOUBLE_EQ(track.instantaneousRate(), 10.0);
  EXPECT_DOUBLE_EQ(track.highestRate(), 10.0);
}

TEST(TouchSpeedTrack, FiveTapsInFourHundredMilliseconds) {
  TouchSpeedTrack track;
  track.initTapTrack();
  track.tick(kT0);
  // Each tick comes before its tap, since the tap takes its time from the tick; the recorded times
  // are offsets from kT0.
  for (int64_t at : {2000, 2100, 2200, 2300, 2400}) {
    track.tick(kT0 + at);
    track.tapping();
  }
  track.computeRates();
  EXPECT_EQ(track.tapTimes(), (std::vector<int64_t>{2000, 2100, 2200, 2300, 2400}));
  EXPECT_DOUBLE_EQ(track.instantaneousRate(), 125.0) << "5 taps over 0.4 s: 12.50 taps/s";
  EXPECT_EQ(TouchSpeedTest::counterText(track.instantaneousRate() / 10), "12.50");
  // The average runs from the start of the run: 5 taps over 2.4 s is 2.08, though the taps came
  // far faster.
  EXPECT_EQ(TouchSpeedTest::counterText(track.averageRate() / 10), "2.08");
  EXPECT_DOUBLE_EQ(track.highestRate(), 125.0);
  track.tick(kT0 + 5000);
  track.computeRates();
  EXPECT_DOUBLE_EQ(track.instantaneousRate(), 10.0) << "no tap in the last second";
  EXPECT_DOUBLE_EQ(track.highestRate(), 125.0) << "the highest stays";
}

TEST(TouchSpeedTrack, OneTapCountsOverASecondAndTapsOfOneTickStayFinite) {
  TouchSpeedTrack track;
  track.initTapTrack();
  track.tick(kT0);
  track.tick(kT0 + 500);
  track.tapping();
  track.tick(kT0 + 900);
  track.computeRates();
  EXPECT_DOUBLE_EQ(track.instantaneousRate(), 10.0);
  EXPECT_DOUBLE_EQ(track.highestRate(), 10.0);
  // Two taps between the same two ticks carry the same time: taken as one
  // tick apart (200 taps/s), not as an endless rate.
  track.tick(kT0 + 2000);
  // The tap at 500 is now 1500 ms old and outside the last second, so just these two count: 2 taps
  // over 0.01 s.
  track.tapping();
  track.tapping();
  track.computeRates();
  EXPECT_DOUBLE_EQ(track.instantaneousRate(), 2000.0);
}

TEST(TouchSpeedTrack, ARunEndsOneTickAfterItsLengthAndWaitsForAReset) {
  TouchSpeedTrack track;
  track.initTapTrack();
  track.tick(kT0);
  track.tick(kT0 + 9990);
  EXPECT_TRUE(track.timing());
  track.tick(kT0 + 10000);
  EXPECT_TRUE(track.timing()) << "the tick that reaches the length still counts";
  // Elapsed stays at 10000 rather than 10010, so the remaining time ends at exactly 0.
  track.tick(kT0 + 10010);
  EXPECT_FALSE(track.timing());
  EXPECT_EQ(track.elapsed(), 10000);
  EXPECT_EQ(track.remainTime(), 0.0);
  track.tapping();
  EXPECT_EQ(track.tapCount(), 0) << "taps after the run change nothing";
  track.initTapTrack();
  EXPECT_FALSE(track.timing()) << "a finished run needs a reset first";
  track.reset();
  EXPECT_FALSE(track.started());
  EXPECT_EQ(track.elapsed(), 0);
  track.initTapTrack();
  EXPECT_TRUE(track.timing()) << "after the reset the next tap starts afresh";
}

}  // namespace
}  // namespace zw::screens
