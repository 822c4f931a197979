#include "network/updater/single_flight.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace zw::net {
namespace {

// A gate the first call waits at, so that the test knows a call is under way
// while it starts the others.
class Gate {
 public:
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  void wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return open_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;
};

// Polls `done` until it holds or a minute (a generous bound for a busy
// machine) has passed; `done()` then.
bool eventually(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void waitUntilRunning(const SingleFlight<std::string, int>& flight, const std::string& key) {
  ASSERT_TRUE(eventually([&] { return flight.isRunning(key); }));
}

TEST(SingleFlight, CallsWithTheSameKeyJoinTheRunningOne) {
  SingleFlight<std::string, int> flight;
  std::atomic<int> runs{0};
  Gate gate;
  auto work = [&] {
    gate.wait();
    return ++runs * 10;
  };
  auto first = std::async(std::launch::async, [&] { return flight.run("a", work); });
  waitUntilRunning(flight, "a");
  std::vector<std::future<int>> joined;
  for (int i = 0; i < 4; ++i) {
    joined.push_back(std::async(std::launch::async, [&] { return flight.run("a", work); }));
  }
  // Every joiner has arrived before the first call may finish.
  ASSERT_TRUE(eventually([&] { return flight.joined("a") == 4; }));
  gate.open();
  EXPECT_EQ(first.get(), 10);
  for (auto& f : joined) EXPECT_EQ(f.get(), 10);
  EXPECT_EQ(runs.load(), 1);

  // Once finished, the key starts afresh.
  EXPECT_EQ(flight.run("a", work), 20);
  EXPECT_FALSE(flight.isRunning("a"));
}

TEST(SingleFlight, OtherKeysRunOnTheirOwn) {
  SingleFlight<std::string, int> flight;
  Gate gate;
  auto held = std::async(std::launch::async, [&] {
    return flight.run("held", [&] {
      gate.wait();
      return 1;
    });
  });
  waitUntilRunning(flight, "held");
  // Would deadlock if "other" waited for "held".
  EXPECT_EQ(flight.run("other", [] { return 2; }), 2);
  gate.open();
  EXPECT_EQ(held.get(), 1);
}

TEST(SingleFlight, JoinersReceiveTheFailureAndTheKeyIsFreedAfterIt) {
  SingleFlight<std::string, int> flight;
  Gate gate;
  auto failing = [&]() -> int {
    gate.wait();
    throw std::runtime_error("not initialized.");
  };
  auto first = std::async(std::launch::async, [&] { return flight.run("k", failing); });
  waitUntilRunning(flight, "k");
  auto joiner = std::async(std::launch::async, [&] { return flight.run("k", failing); });
  ASSERT_TRUE(eventually([&] { return flight.joined("k") == 1; }));
  gate.open();
  for (auto* f : {&first, &joiner}) {
    try {
      f->get();
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "not initialized.");
    }
  }
  EXPECT_EQ(flight.run("k", [] { return 3; }), 3);
}

// A wallet stored while every balance is being asked for: the running call
// read the wallets before it came. A call made meanwhile gets a run that
// starts after the running one, shared by every call made meanwhile, and a
// call made while that one runs gets yet another.
TEST(SingleFlight, AFreshCallGetsARunThatStartsAfterIt) {
  SingleFlight<std::string, int> flight;
  std::atomic<int> runs{0};
  Gate first, second;
  auto work = [&] {
    const int run = ++runs;
    (run == 1 ? first : second).wait();
    return run;
  };
  auto running = std::async(std::launch::async, [&] { return flight.runFresh("all", work); });
  waitUntilRunning(flight, "all");
  std::vector<std::future<int>> later;
  for (int i = 0; i < 3; ++i) {
    later.push_back(std::async(std::launch::async, [&] { return flight.runFresh("all", work); }));
  }
  ASSERT_TRUE(eventually([&] { return flight.following("all") == 2; })) << "one leads, two join";
  EXPECT_EQ(runs.load(), 1) << "nothing starts beside the running call";
  first.open();
  EXPECT_EQ(running.get(), 1);
  ASSERT_TRUE(eventually([&] { return runs.load() == 2; }));
  // Made while the second run runs: it follows that one, not beside it.
  auto last = std::async(std::launch::async, [&] { return flight.runFresh("all", work); });
  ASSERT_TRUE(eventually([&] { return flight.following("all") == 0; }));
  second.open();
  for (auto& f : later) EXPECT_EQ(f.get(), 2);
  EXPECT_EQ(last.get(), 3);
  EXPECT_EQ(runs.load(), 3);
  EXPECT_FALSE(flight.isRunning("all"));
  EXPECT_EQ(flight.following("all"), -1);
}

TEST(SingleFlight, VoidWork) {
  SingleFlight<int, void> flight;
  int runs = 0;
  flight.run(0, [&] { ++runs; });
  flight.run(0, [&] { ++runs; });
  EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace zw::net
