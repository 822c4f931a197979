#pragma once

#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace zw::appspeed {

// Ticks as often as the GUI thread's event loop lets it and keeps the
// longest gap between two ticks: the longest the window could not have
// answered a key or painted a frame.
//
// On a busy machine much of a gap can be the scheduler's: the GUI thread
// was ready but waited for a CPU. The kernel counts that wait per thread
// (/proc/thread-self/schedstat, its second field), so the probe also keeps
// the longest gap less the wait for a CPU within it: what the thread itself
// spent running or blocked, which the machine's load does not inflate.
class StallProbe {
 public:
  StallProbe() {
    timer_.setInterval(1);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      const qint64 now = clock_.nsecsElapsed();
      const qint64 waited = runQueueWaitNs();
      if (last_ >= 0) {
        if (now - last_ > longest_) {
          longest_ = now - last_;
          at_ = last_;
        }
        const qint64 own = now - last_ - (waited - lastWaited_);
        if (own > longestOwn_) {
          longestOwn_ = own;
          atOwn_ = last_;
        }
      }
      last_ = now;
      lastWaited_ = waited;
    });
  }
  ~StallProbe() {
    if (schedstat_ >= 0) ::close(schedstat_);
  }
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;

  // Call on the thread to watch (the GUI thread).
  void start() {
    if (schedstat_ < 0) schedstat_ = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    longest_ = 0;
    longestOwn_ = 0;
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
  // The longest gap less the time the thread waited for a CPU within it, in
  // milliseconds; the whole gap where the kernel does not count the wait.
  double ownLongest() const {
    return static_cast<double>(schedstat_ >= 0 ? longestOwn_ : longest_) / 1e6;
  }
  double ownAt() const { return static_cast<double>(schedstat_ >= 0 ? atOwn_ : at_) / 1e6; }

 private:
  // The thread's time spent ready to run but waiting for a CPU, in ns.
  qint64 runQueueWaitNs() const {
    if (schedstat_ < 0) return 0;
    char text[96];
    const ssize_t read = ::pread(schedstat_, text, sizeof text - 1, 0);
    if (read <= 0) return lastWaited_;
    text[read] = 0;
    unsigned long long running = 0, waiting = 0;
    if (std::sscanf(text, "%llu %llu", &running, &waiting) != 2) return lastWaited_;
    return static_cast<qint64>(waiting);
  }

  QTimer timer_;
  QElapsedTimer clock_;
  int schedstat_ = -1;
  qint64 last_ = -1;
  qint64 lastWaited_ = 0;
  qint64 longest_ = 0;
  qint64 at_ = 0;
  qint64 longestOwn_ = 0;
  qint64 atOwn_ = 0;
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
