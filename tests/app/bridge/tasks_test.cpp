#include "bridge/tasks.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "support/app_test_support.h"

namespace zw::bridge {
namespace {

using apptest::await;
using namespace std::chrono_literals;

TEST(TasksTest, WorkRunsOnALaneThreadAndTheCoroutineResumesWhereItAwaited) {
  QThread* const gui = QThread::currentThread();
  for (Lane lane : {Lane::Keystore, Lane::Pool, Lane::Network, Lane::Preferences}) {
    QThread* worker = nullptr;
    QThread* resumed = nullptr;
    auto work = [&] {
      worker = QThread::currentThread();
      return 42;
    };
    auto flow = [&]() -> QCoro::Task<int> {
      const int value = co_await Tasks::run(lane, work);
      resumed = QThread::currentThread();
      co_return value;
    };
    EXPECT_EQ(await(flow()), 42);
    EXPECT_NE(worker, nullptr);
    EXPECT_NE(worker, gui);
    EXPECT_EQ(resumed, gui);
  }
}

TEST(TasksTest, MoveOnlyValuesAndVoidWorkComeBack) {
  auto flow = []() -> QCoro::Task<int> {
    auto box = [] { return std::make_unique<int>(7); };
    std::unique_ptr<int> boxed = co_await Tasks::run(Lane::Pool, box);
    int touched = 0;
    auto touch = [&touched] { touched = 5; };
    co_await Tasks::run(Lane::Pool, touch);
    co_return *boxed + touched;
  };
  EXPECT_EQ(await(flow()), 12);
}

TEST(TasksTest, WhatTheWorkThrowsIsRethrownAtTheAwaitWithItsTypeAndMessage) {
  auto flow = []() -> QCoro::Task<std::string> {
    auto decrypt = []() -> int { throw std::invalid_argument("invalid mac."); };
    try {
      co_await Tasks::run(Lane::Keystore, decrypt);
    } catch (const std::invalid_argument& e) {
      co_return std::string("caught: ") + e.what();
    }
    co_return "not thrown";
  };
  EXPECT_EQ(await(flow()), "caught: invalid mac.");

  auto unhandled = []() -> QCoro::Task<void> {
    auto fail = [] { throw std::runtime_error("boom"); };
    co_await Tasks::run(Lane::Pool, fail);
  };
  EXPECT_THROW(await(unhandled()), std::runtime_error);
}

// How many jobs of a lane overlap when eight are started at once. Each job
// holds its thread until another job runs beside it, or for `alone` when
// none does: a busy machine may start the threads late, not make a pool
// look like a single thread.
int mostAtOnce(Lane lane, std::chrono::milliseconds alone) {
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  std::vector<QCoro::Task<void>> tasks;
  for (int i = 0; i < 8; ++i) {
    auto job = [&running, &most, alone] {
      const int now = ++running;
      int seen = most.load();
      while (now > seen && !most.compare_exchange_weak(seen, now)) {
      }
      const auto deadline = std::chrono::steady_clock::now() + alone;
      while (most.load() < 2 && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(1);
      }
      --running;
    };
    tasks.push_back(Tasks::run(lane, job));
  }
  for (auto& task : tasks) await(std::move(task));
  return most.load();
}

TEST(TasksTest, TheKeystoreLaneRunsOneJobAtATimeThePoolSeveral) {
  EXPECT_EQ(mostAtOnce(Lane::Keystore, 30ms), 1);
  EXPECT_EQ(mostAtOnce(Lane::Preferences, 30ms), 1);
  EXPECT_GE(mostAtOnce(Lane::Pool, 60s), 2);
  EXPECT_GE(mostAtOnce(Lane::Network, 60s), 2);
}

TEST(TasksTest, WaitingForIdleWaitsForEveryQueuedJobOnEveryLane) {
  // More jobs than the pool has threads, so some wait in the queue while
  // others run: idle means none queued and none running.
  std::atomic<int> done{0};
  int posted = 0;
  for (const Lane lane : {Lane::Keystore, Lane::Pool, Lane::Network, Lane::Preferences}) {
    for (int i = 0; i < 12; ++i, ++posted) {
      Tasks::post(lane, [&done] {
        QThread::msleep(3);
        ++done;
      });
    }
  }
  Tasks::waitForIdle();
  EXPECT_EQ(done.load(), posted);
}

TEST(TasksTest, PreferenceWritesLandInTheOrderTheyWereMade) {
  // A switch turned on and off at once must end off: the second write may
  // not overtake the first, however the threads are scheduled.
  std::mutex mutex;
  std::vector<int> landed;
  std::vector<QCoro::Task<void>> tasks;
  for (int i = 0; i < 32; ++i) {
    auto write = [&mutex, &landed, i] {
      if (i % 3 == 0) QThread::usleep(200);
      std::lock_guard lock(mutex);
      landed.push_back(i);
    };
    tasks.push_back(Tasks::run(Lane::Preferences, write));
  }
  for (auto& task : tasks) await(std::move(task));
  std::vector<int> made(32);
  std::iota(made.begin(), made.end(), 0);
  EXPECT_EQ(landed, made);
}

TEST(TasksTest, TheEventLoopKeepsRunningWhileWorkIsUnderWay) {
  // The work ends only once the loop has ticked a few times meanwhile, so a
  // blocked loop fails (at the wait's bound) however fast or slow the machine.
  std::atomic<int> ticks{0};
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(10);
  std::atomic<int> ticksWhileWorking{0};
  auto flow = [&]() -> QCoro::Task<void> {
    auto slow = [&] {
      const int before = ticks.load();
      const auto deadline = std::chrono::steady_clock::now() + 60s;
      while (ticks.load() < before + 3 && std::chrono::steady_clock::now() < deadline) {
        QThread::msleep(1);
      }
      ticksWhileWorking = ticks.load() - before;
    };
    co_await Tasks::run(Lane::Keystore, slow);
  };
  await(flow());
  EXPECT_GE(ticksWhileWorking.load(), 3);
}

// The nice value of the calling thread.
int ownNice() {
  errno = 0;
  return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

TEST(TasksTest, KeyDerivationYieldsTheProcessorToTheGuiThread) {
  const int gui = ownNice();
  auto measure = [] {
    int spawned = 0;
    // Key derivation runs on threads the work starts: they inherit it.
    std::thread inner([&] { spawned = ownNice(); });
    inner.join();
    return std::make_pair(ownNice(), spawned);
  };
  const auto keystore = await(Tasks::run(Lane::Keystore, measure));
  const auto pool = await(Tasks::run(Lane::Pool, measure));
  EXPECT_GT(keystore.first, gui);
  EXPECT_EQ(keystore.second, keystore.first);
  EXPECT_EQ(pool.first, gui) << "other work keeps the GUI thread's share";
  EXPECT_EQ(ownNice(), gui);
}

// A program started with `nice` (or a thread already lowered) still has its
// key derivation below the thread that started it, never raised above it;
// at the lowest priority there is nothing below.
TEST(TasksTest, KeyDerivationYieldsFromWhateverPriorityItStartsAt) {
  const int program = ownNice();
  for (const int start : {program, std::min(program + 6, 19), 19}) {
    SCOPED_TRACE(testing::Message() << "started at nice " << start);
    int before = 0, after = 0;
    std::thread thread([&] {
      const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
      (void)::setpriority(PRIO_PROCESS, tid, start);
      before = ownNice();
      detail::yieldToTheGuiThread();
      after = ownNice();
    });
    thread.join();
    ASSERT_EQ(before, start);
    if (start == 19) {
      EXPECT_EQ(after, 19);
    } else {
      EXPECT_GT(after, start);
    }
  }
}

}  // namespace
}  // namespace zw::bridge
