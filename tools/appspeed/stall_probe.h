#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace zw::appspeed {

// Ticks as often as the GUI thread's event loop lets it and keeps the
// longest gap between two ticks: the longest the window could not have
// answered a key or painted a frame.
class StallProbe {
 public:
  StallProbe() {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      if (last_ >= 0 && now - last_ > longest_) {
        longest_ = now - last_;
        at_ = last_;
      }
      last_ = now;
    });
  }
  void start() {
    longest_ = 0;
    last_ = -1;
    clock_.start();
    timer_.start();
  }
  // The longest gap since start(), in milliseconds.
  double stop() {
    timer_.stop();
    return static_cast<double>(longest_) / 1e6;
  }
  // When the longest gap began, in milliseconds from start().
  double at() const { return static_cast<double>(at_) / 1e6; }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = -1;
  qint64 longest_ = 0;
  qint64 at_ = 0;
};

// Notes whether the widgets it watches painted since the flag was cleared.
class PaintWatch : public QObject {
 public:
  bool painted = false;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

}  // namespace zw::appspeed
