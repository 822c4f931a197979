#include "network/updater/in_flight_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace zw::net {
namespace {

// Jobs that end when the test says so, from a thread of the test's own, the
// way replies come back on an HTTP client's thread.
class HeldJobs {
 public:
  InFlightWindow::Job job(int id) {
    return [this, id](InFlightWindow::Finished finished) {
      std::lock_guard lock(mutex_);
      started_.push_back(id);
      held_.push_back(std::move(finished));
      peak_ = std::max(peak_, held_.size());
      changed_.notify_all();
    };
  }
  // Waits until `count` jobs are held; false after a generous time.
  bool waitHeld(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return held_.size() >= count; });
  }
  // Ends the oldest held job on another thread and waits until it has.
  void finishOldest() {
    InFlightWindow::Finished finished;
    {
      std::lock_guard lock(mutex_);
      finished = std::move(held_.front());
      held_.pop_front();
    }
    std::thread([finished = std::move(finished)] { finished(); }).join();
  }
  std::vector<int> started() {
    std::lock_guard lock(mutex_);
    return started_;
  }
  std::size_t held() {
    std::lock_guard lock(mutex_);
    return held_.size();
  }
  std::size_t peak() {
    std::lock_guard lock(mutex_);
    return peak_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<InFlightWindow::Finished> held_;
  std::vector<int> started_;
  std::size_t peak_ = 0;
};

TEST(InFlightWindow, StartsInOrderAndKeepsTheLimitFilledAsJobsFinish) {
  for (const std::size_t limit : {std::size_t{1}, std::size_t{3}, InFlightWindow::kUnbounded}) {
    SCOPED_TRACE(limit);
    constexpr int kJobs = 10;
    HeldJobs jobs;
    const std::size_t expectedPeak = std::min<std::size_t>(limit, kJobs);
    {
      InFlightWindow window(limit);
      std::vector<InFlightWindow::Job> list;
      for (int i = 0; i < kJobs; ++i) list.push_back(jobs.job(i));
      window.start(std::move(list));
      ASSERT_TRUE(jobs.waitHeld(expectedPeak));
      // Nothing more starts while the window is full.
      EXPECT_EQ(jobs.held(), expectedPeak);
      for (int finished = 0; finished < kJobs; ++finished) {
        jobs.finishOldest();
        const std::size_t left = kJobs - finished - 1;
        ASSERT_TRUE(jobs.waitHeld(std::min(expectedPeak, left)));
      }
    }
    std::vector<int> inOrder(kJobs);
    for (int i = 0; i < kJobs; ++i) inOrder[i] = i;
    EXPECT_EQ(jobs.started(), inOrder);
    EXPECT_EQ(jobs.peak(), expectedPeak);
  }
}

TEST(InFlightWindow, JobsThatFinishAtOnceRunOneAfterAnotherWithoutNesting) {
  // Each job finishes inside its own start; a window that started the next
  // job from inside `finished` would nest 100,000 calls deep and overflow.
  constexpr int kJobs = 100000;
  int ran = 0;
  int depth = 0;
  int deepest = 0;
  {
    InFlightWindow window(1);
    std::vector<InFlightWindow::Job> list;
    for (int i = 0; i < kJobs; ++i) {
      list.push_back([&](InFlightWindow::Finished finished) {
        ++ran;
        deepest = std::max(deepest, ++depth);
        finished();
        --depth;
      });
    }
    window.start(std::move(list));
  }
  EXPECT_EQ(ran, kJobs);
  EXPECT_EQ(deepest, 1);
}

TEST(InFlightWindow, StopStartsNothingMoreAndTheEndWaitsForJobsUnderWay) {
  HeldJobs jobs;
  std::atomic<bool> windowGone{false};
  std::thread owner;
  {
    auto window = std::make_unique<InFlightWindow>(2);
    std::vector<InFlightWindow::Job> list;
    for (int i = 0; i < 6; ++i) list.push_back(jobs.job(i));
    window->start(std::move(list));
    ASSERT_TRUE(jobs.waitHeld(2));
    window->stop();
    jobs.finishOldest();
    // The window is ended on a thread of its own: it must wait for job 1.
    owner = std::thread([&windowGone, w = std::move(window)]() mutable {
      w.reset();
      windowGone = true;
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(windowGone.load());
  jobs.finishOldest();
  owner.join();
  EXPECT_TRUE(windowGone.load());
  EXPECT_EQ(jobs.started(), (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace zw::net
