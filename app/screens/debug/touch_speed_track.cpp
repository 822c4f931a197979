/*
 * Keeps the state of one run and derives its rates from tap times measured in ms since the first
 * tick. A run goes from initTapTrack() through ticks and taps to its end, and then needs reset()
 * before another can begin.
 */
#include "screens/debug/touch_speed_track.h"

#include <algorithm>
#include <cmath>

namespace zw::screens {
namespace {

// 6.5 taps a second give 65; zero is raised to 1 and gives 10.
double asPercent(double tapsPerSecond) {
  if (tapsPerSecond == 0.0) tapsPerSecond = 1.0;
  return tapsPerSecond / 10.0 * 100.0;
}

}  // namespace

void TouchSpeedTrack::initTapTrack() {
  if (started_) return;
  started_ = true;
  tapCount_ = 0;
  tapTimes_.clear();
  average_ = instantaneous_ = highest_ = 0.0;
  timing_ = true;
}

void TouchSpeedTrack::tapping() {
  if (!timing_) return;
  ++tapCount_;
  tapTimes_.push_back(elapsed_);
}

void TouchSpeedTrack::tick(int64_t nowMs) {
  if (!timing_) return;
  // The first tick, not the starting tap, is time zero.
  if (!haveStart_) {
    startMs_ = nowMs;
    haveStart_ = true;
  }
  // Tested before the update: a tick that stores 10003 of 10000 ms leaves the ending to the next
  // one.
  if (elapsed_ >= runLength_) {
    timing_ = false;
    return;
  }
  elapsed_ = nowMs - startMs_;
}

void TouchSpeedTrack::reset() {
  tapCount_ = 0;
  tapTimes_.clear();
  average_ = instantaneous_ = highest_ = 0.0;
  timing_ = false;
  haveStart_ = false;
  startMs_ = 0;
  elapsed_ = 0;
  started_ = false;
}

void TouchSpeedTrack::computeRates() {
  // Avoids dividing by zero; the highest rate is kept.
  if (elapsed_ == 0) {
    average_ = 0.0;
    instantaneous_ = 0.0;
    return;
  }
  average_ = asPercent(tapCount_ / (static_cast<double>(elapsed_) / 1000.0));

  int64_t first = 0;
  int64_t last = 0;
  int n = 0;
  for (const int64_t t : tapTimes_) {
    // At 5000 ms, taps from 4000 ms on count.
    if (t + 1000 < elapsed_) continue;
    if (n == 0) first = t;
    last = t;
    ++n;
  }
  double span = 1.0;
  if (n > 1) {
    // Taps recorded within one tick share its time: their span is taken as
    // one tick, so the meter stays finite.
    span = static_cast<double>(std::max<int64_t>(last - first, kTickMs)) / 1000.0;
  }
  // Six taps spread over 800 ms give 7.5 a second, so 75.
  instantaneous_ = asPercent(n / span);
  if (highest_ < instantaneous_) highest_ = instantaneous_;
}

double TouchSpeedTrack::remainTime() const {
  const double left = static_cast<double>(runLength_ - elapsed_) / 1000.0;
  return std::isnan(left) || left < 0.0 ? 0.0 : left;
}

}  // namespace zw::screens
