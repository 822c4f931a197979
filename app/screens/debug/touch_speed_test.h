#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "screens/debug/touch_speed_track.h"
#include "frame/widget/lifecycle_state.h"

namespace zw::screens {

// The hidden touch-speed test ("/easteregg/tps"): tap the area as fast as
// you can for ten seconds; the meter and the counters show the average rate,
// the rate of the last second, its highest value and the time left. A long
// press or the reset icon starts over; the close icon leaves with "onClose".
class TouchSpeedTest : public frame::LifecycleState {
  Q_OBJECT
 public:
  static constexpr int kLongPressMs = 500;
  explicit TouchSpeedTest(int64_t runLengthMs = 10000, QWidget* parent = nullptr);
  ~TouchSpeedTest() override;

  const TouchSpeedTrack& track() const { return track_; }
  QWidget* tapArea() const { return tapArea_; }
  QToolButton* resetButton() const { return reset_; }
  QToolButton* closeButton() const { return close_; }
  QLabel* averageLabel() const { return average_; }
  QLabel* instantaneousLabel() const { return instantaneous_; }
  QLabel* highestLabel() const { return highest_; }
  QLabel* remainLabel() const { return remain_; }

  // The clock of the ticks, in ms since the epoch; tests put their own.
  void setClock(std::function<int64_t()> clock) { clock_ = std::move(clock); }
  // What the tap area does, for the area and for tests.
  void tapDown();
  void tapUp();
  void longPress();
  void resetTapTrack();
  // One tick of the run's timer.
  void onTick();

  // "1.00": at least one whole digit and two fraction digits.
  static QString counterText(double value);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void rebuild();

  TouchSpeedTrack track_;
  std::function<int64_t()> clock_;
  QTimer ticker_;
  QTimer longPress_;
  bool pressed_ = false;
  QWidget* tapArea_;
  QToolButton* reset_;
  QToolButton* close_;
  QProgressBar* meter_;
  QLabel* meterValue_;
  QLabel* average_;
  QLabel* instantaneous_;
  QLabel* highest_;
  QLabel* remain_;
};

}  // namespace zw::screens
