#include "network/updater/in_flight_window.h"

#include <algorithm>

namespace zw::net {

InFlightWindow::InFlightWindow(std::size_t limit) : limit_(std::max<std::size_t>(1, limit)) {}

InFlightWindow::~InFlightWindow() {
  std::unique_lock lock(mutex_);
  stopped_ = true;
  idle_.wait(lock, [this] { return underWay_ == 0 && !starting_; });
}

void InFlightWindow::start(std::vector<Job> jobs) {
  {
    std::lock_guard lock(mutex_);
    jobs_ = std::move(jobs);
    next_ = 0;
  }
  startMore();
}

void InFlightWindow::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
}

void InFlightWindow::startMore() {
  std::unique_lock lock(mutex_);
  if (starting_) return;  // the thread starting jobs sees the room on its next look
  starting_ = true;
  startWhileRoom(lock);
}

void InFlightWindow::finishOne() {
  std::unique_lock lock(mutex_);
  --underWay_;
  if (starting_) {
    idle_.notify_all();
    return;
  }
  // Claimed together with the count, so that the destructor cannot slip in
  // between and free the window under this call.
  starting_ = true;
  startWhileRoom(lock);
}

void InFlightWindow::startWhileRoom(std::unique_lock<std::mutex>& lock) {
  while (!stopped_ && underWay_ < limit_ && next_ < jobs_.size()) {
    Job job = std::move(jobs_[next_++]);
    ++underWay_;
    lock.unlock();
    job([this] { finishOne(); });
    job = nullptr;
    lock.lock();
  }
  starting_ = false;
  // Notified under the lock: the destructor cannot return, and free the
  // window, before this call is done with it.
  idle_.notify_all();
}

}  // namespace zw::net
