#include "network/updater/bounded_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zw::net {
namespace {

TEST(BoundedPool, NeverRunsMoreJobsAtOnceThanItsBoundAndRunsThemAll) {
  for (const std::size_t bound : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
    SCOPED_TRACE(bound);
    std::atomic<int> running{0};
    std::atomic<int> peak{0};
    std::vector<std::future<int>> results;
    {
      BoundedPool pool(bound);
      for (int i = 0; i < 24; ++i) {
        results.push_back(pool.submit([&, i] {
          const int now = ++running;
          int seen = peak.load();
          while (now > seen && !peak.compare_exchange_weak(seen, now)) {
          }
          // Hold the thread until the pool has had the chance to fill up, so a
          // loaded machine cannot make a sound pool look under-used.
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
          while (peak.load() < static_cast<int>(bound) &&
                 std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          --running;
          return i * i;
        }));
      }
      for (int i = 0; i < 24; ++i) EXPECT_EQ(results[i].get(), i * i);
    }
    EXPECT_LE(peak.load(), static_cast<int>(bound));
    // With more jobs than threads and each job waiting, the bound is reached.
    EXPECT_EQ(peak.load(), static_cast<int>(bound));
  }
}

TEST(BoundedPool, AJobsExceptionReachesItsFutureOnly) {
  BoundedPool pool(2);
  auto bad = pool.submit([]() -> int { throw std::runtime_error("boom"); });
  auto good = pool.submit([] { return 7; });
  EXPECT_THROW(bad.get(), std::runtime_error);
  EXPECT_EQ(good.get(), 7);
}

TEST(BoundedPool, CancelDropsJobsThatHaveNotStarted) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<int> ran{0};
  std::vector<std::future<void>> queued;
  std::future<void> first;
  {
    BoundedPool pool(1);
    std::promise<void> started;
    first = pool.submit([&] {
      started.set_value();
      released.wait();
      ++ran;
    });
    for (int i = 0; i < 5; ++i) queued.push_back(pool.submit([&] { ++ran; }));
    // The one worker is held by the first job, so the rest are still queued.
    started.get_future().wait();
    pool.cancel();
    release.set_value();
  }
  first.get();
  EXPECT_EQ(ran.load(), 1);
  for (auto& f : queued) {
    try {
      f.get();
      ADD_FAILURE() << "a cancelled job ran";
    } catch (const std::future_error& e) {
      EXPECT_EQ(e.code(), std::future_errc::broken_promise);
    }
  }
}

}  // namespace
}  // namespace zw::net
