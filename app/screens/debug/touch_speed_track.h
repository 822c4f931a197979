#pragma once

#include <cstdint>
#include <vector>

namespace zw::screens {

// The touch-speed run: ten seconds (by default) timed by a 10 ms tick, the
// taps counted meanwhile, and the rates worked out from them. Rates are
// percentages of 10 taps a second (100 = 10 taps/s); shown divided by 10
// they read in taps per second. A rate of exactly zero counts as 1 tap/s.
// Plain state: the screen drives it with its clock and timer.
class TouchSpeedTrack {
 public:
  static constexpr int64_t kTickMs = 10;

  explicit TouchSpeedTrack(int64_t runLengthMs = 10000) : runLength_(runLengthMs) {}

  // A completed tap while no run is timed: begins a run, unless a finished
  // one waits for a reset. That tap is not counted.
  void initTapTrack();
  // A tap-down: counted with the current elapsed time while a run is timed.
  void tapping();
  // A tick at `nowMs` (ms since the epoch). The run ends one tick after the
  // elapsed time first reaches the run length.
  void tick(int64_t nowMs);
  // Back to idle, the values cleared.
  void reset();
  // Recomputes the three rates from the taps (every layout pass does).
  void computeRates();

  bool timing() const { return timing_; }
  bool started() const { return started_; }
  int64_t elapsed() const { return elapsed_; }
  int tapCount() const { return tapCount_; }
  const std::vector<int64_t>& tapTimes() const { return tapTimes_; }
  double averageRate() const { return average_; }
  double instantaneousRate() const { return instantaneous_; }
  double highestRate() const { return highest_; }
  // Seconds left, never below zero.
  double remainTime() const;

 private:
  int64_t runLength_;
  bool timing_ = false;
  bool started_ = false;
  bool haveStart_ = false;
  int64_t startMs_ = 0;
  int64_t elapsed_ = 0;
  int tapCount_ = 0;
  std::vector<int64_t> tapTimes_;
  double average_ = 0.0;
  double instantaneous_ = 0.0;
  double highest_ = 0.0;
};

}  // namespace zw::screens
