// Watched queries: when results come, where they are delivered, and how a
// subscription ends.

#include <atomic>
#include <future>
#include <stdexcept>

#include "common/log.h"

#include "database/memory_db.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using namespace std::chrono_literals;
using testing::DbTest;
using testing::QueueExecutor;
using testing::Recorder;

// Checks that a watched query delivers a first result soon after the watch call and a new one
// after a write to a table it reads. The result travels as a task handed to the subscriber's
// executor, which runs the callback; a Recorder or a few atomics collect what arrives. Where a
// test counts events, it waits for the initial result before it writes, because otherwise the two
// could not be told apart. Later tests end subscriptions from outside, from within the callback
// and around the database's destruction, and the last one sets concurrent writers against
// subscribers that come and go.
class WatchTest : public DbTest {};

// Varies the id and the integer field with i, so coin(0) to coin(99) are a hundred distinct rows
// and the same i names the same row again for a delete.
CoinInfoData coin(int i) {
  return CoinInfoData("c" + std::to_string(i), "S", "ZOR", std::nullopt, i, "{}");
}

TEST_F(WatchTest, TheFirstResultComesSoonButNotInsideTheCall) {
  MemoryDb db;
  db.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  // Declared before the subscription, here and in the tests below, so that scope exit destroys the
  // subscription first and the recorder its callback writes to afterwards.
  Recorder<std::vector<Node>> seen;
  auto sub = db.allNodes().watch(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));
  // The inline executor runs the task on whichever thread hands it over, so a different thread id
  // proves that the callback did not run inside watch().
  EXPECT_NE(seen.last().thread, std::this_thread::get_id());
  EXPECT_EQ(seen.last().value->size(), 1u);
}

TEST_F(WatchTest, ResultsRunWhereTheSubscribersExecutorRunsThem) {
  MemoryDb db;
  QueueExecutor queue;
  Recorder<std::vector<Node>> seen;
  auto sub = db.allNodes().watch(queue.executor(), seen.onData());
  ASSERT_TRUE(queue.waitForTasks(1));
  // The task is waiting in the queue, yet nothing has been recorded: the result reaches the
  // callback when runAll() runs the task, here on the test's own thread.
  EXPECT_EQ(seen.count(), 0u);
  EXPECT_EQ(queue.runAll(), 1u);
  ASSERT_EQ(seen.count(), 1u);
  EXPECT_EQ(seen.last().thread, std::this_thread::get_id());

  db.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  ASSERT_TRUE(queue.waitForTasks(1));
  queue.runAll();
  EXPECT_EQ(seen.last().value->size(), 1u);
}

TEST_F(WatchTest, ABatchOfAHundredWakesAWatcherOnce) {
  ServicesDb db;
  Recorder<std::vector<CoinInfoData>> seen;
  auto sub = db.allCoinInfoList().watch(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));

  std::vector<CoinInfoData> rows;
  for (int i = 0; i < 100; ++i) rows.push_back(coin(i));
  // All hundred rows go in through one batch, so the watcher should go from the initial empty list
  // straight to 100 rows, with no partial sizes in between.
  db.batch([&](Batch& b) { b.insertOrUpdateAll(db.coinInfo(), rows); });
  ASSERT_TRUE(seen.waitFor(2));
  EXPECT_EQ(seen.last().value->size(), 100u);

  // A later write shows whether anything else came in between.
  db.coinInfo().insertOrUpdate(coin(100));
  // Waits for the size rather than for a third event. If the batch had caused extra deliveries,
  // this wait would still succeed and the count below would exceed 3: initial, batch, single
  // write.
  ASSERT_TRUE(seen.waitUntil([](const auto& e) { return e.value && e.value->size() == 101; }));
  EXPECT_EQ(seen.count(), 3u);
}

TEST_F(WatchTest, DeletingAWatchedRowDeliversTheNewResult) {
  ServicesDb db;
  db.coinInfo().insertOrUpdate(coin(1));
  db.coinInfo().insertOrUpdate(coin(2));
  Recorder<std::vector<CoinInfoData>> list;
  Recorder<std::optional<CoinInfoData>> one;
  auto s1 = db.allCoinInfoList().watch(inlineExecutor(), list.onData());
  auto s2 = db.findCoinInfo("c1").watchSingleOrNull(inlineExecutor(), one.onData());
  ASSERT_TRUE(list.waitFor(1));
  ASSERT_TRUE(one.waitFor(1));
  EXPECT_TRUE(one.last().value->has_value());

  db.coinInfo().deleteRow(coin(1));
  ASSERT_TRUE(one.waitFor(2));
  // A missing row is a delivered result holding an empty optional, not an error and not silence.
  // The outer value says that a result came, the inner one whether a row was found.
  EXPECT_FALSE(one.last().value->has_value());
  ASSERT_TRUE(list.waitFor(2));
  ASSERT_EQ(list.last().value->size(), 1u);
  EXPECT_EQ(list.last().value->front().currencyId, "c2");
}

TEST_F(WatchTest, OnlyWritesToTheTablesAQueryReadsWakeIt) {
  PersonalizeDb db;
  Recorder<std::vector<BalanceData>> balances;
  auto sub = db.allBalance().watch(inlineExecutor(), balances.onData());
  ASSERT_TRUE(balances.waitFor(1));
  db.history().insertOrUpdate(HistoryData("p", "c", "t", 1, "a", {}, {}, {}, DateTime(), {}, "{}"));
  db.session().deleteAll();
  // Gives a wrongly caused delivery time to arrive by itself. Without the pause it might merge
  // with the one for the balance write below and go unnoticed.
  std::this_thread::sleep_for(50ms);
  db.balance().insertOrUpdate(BalanceData("p", "c", 1.0, {}, {}, {}, "{}"));
  ASSERT_TRUE(balances.waitFor(2));
  // Leaves room for a surplus third event before the exact count is taken.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ(balances.count(), 2u);
}

TEST_F(WatchTest, AFailingRunIsAnErrorEventAndTheWatchGoesOn) {
  MemoryDb db;
  db.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  db.nodes().insertOrUpdate(Node("b", 2, std::nullopt));
  Recorder<std::optional<Node>> seen;
  // Two nodes are stored, so a query that must yield one row or none fails on its first run, and
  // the error callback receives the event in place of a value.
  auto sub = db.allNodes().watchSingleOrNull(inlineExecutor(), seen.onData(), seen.onError());
  ASSERT_TRUE(seen.waitFor(1));
  EXPECT_FALSE(seen.last().value.has_value());
  EXPECT_FALSE(seen.last().error.empty());
  // The delete finds the row by its id alone: the other fields differ from the stored "b". One row
  // is left, so the same watch now succeeds.
  db.nodes().deleteRow(Node("b", {}, {}));
  ASSERT_TRUE(seen.waitFor(2));
  ASSERT_TRUE(seen.last().value.has_value());
  EXPECT_EQ((*seen.last().value)->zorId, "a");
}

TEST_F(WatchTest, AnExecutorThatThrowsIsLoggedAndOtherWatchesGoOn) {
  ScopedLogCapture capture(LogChannel::Main);
  MemoryDb db;
  Executor broken = [](std::function<void()>) { throw std::runtime_error("executor gone"); };
  // Subscribed first, so its failing delivery would stand in the way of the working watch below if
  // the exception were not contained.
  auto lost = db.allNodes().watch(broken, [](const std::vector<Node>&) {});
  Recorder<std::vector<Node>> seen;
  auto sub = db.allNodes().watch(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));
  db.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  ASSERT_TRUE(seen.waitFor(2));
  EXPECT_EQ(seen.last().value->size(), 1u);
  const std::string line = "[Watch] a watcher's delivery failed: executor gone";
  // The failed delivery may run on another watcher thread: wait for its line.
  for (int i = 0; i < 1000 && !capture.contains(line); ++i) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(capture.contains(line));
}

TEST_F(WatchTest, EndingASubscriptionWaitsForADeliveryInFlight) {
  MemoryDb db;
  std::promise<void> entered;
  std::atomic<bool> finished{false};
  std::atomic<int> calls{0};
  // Deliveries run on a thread of their own, as a GUI's would.
  std::vector<std::thread> deliverers;
  std::mutex deliverersMutex;
  Executor otherThread = [&](std::function<void()> task) {
    std::lock_guard lock(deliverersMutex);
    deliverers.emplace_back(std::move(task));
  };
  auto sub = db.allNodes().watch(otherThread, [&](const std::vector<Node>&) {
    // Only the first call may reach set_value(), since a promise throws when it is set twice. The
    // counter still records any later call.
    if (calls++ == 0) {
      entered.set_value();
      std::this_thread::sleep_for(100ms);
      finished = true;
    }
  });
  // Makes sure the callback is already running when cancel() is called. The 100 ms sleep then
  // keeps it running, so finished is true afterwards only if cancel() waited for it.
  entered.get_future().wait();
  sub.cancel();
  EXPECT_TRUE(finished);
  EXPECT_FALSE(sub.active());
  db.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  std::this_thread::sleep_for(50ms);
  {
    std::lock_guard lock(deliverersMutex);
    // Joined before the atomics and the promise that the tasks refer to go out of scope;
    // destroying a joinable std::thread would also terminate the program.
    for (auto& t : deliverers) t.join();
  }
  EXPECT_EQ(calls, 1);
}

TEST_F(WatchTest, ACallbackMayEndItsOwnSubscription) {
  MemoryDb db;
  Subscription sub;
  std::mutex m;
  std::atomic<int> calls{0};
  std::promise<void> done;
  {
    // The callback may start on another thread before watch() has returned. Holding m across the
    // assignment keeps it from calling cancel() on a subscription not yet stored in sub.
    std::lock_guard lock(m);
    sub = db.allNodes().watch(inlineExecutor(), [&](const std::vector<Node>&) {
      std::lock_guard lock(m);
      ++calls;
      sub.cancel();
      done.set_value();
    });
  }
  done.get_future().wait();
  db.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(calls, 1);
}

TEST_F(WatchTest, ASubscriptionMayOutliveItsDatabase) {
  auto db = std::make_unique<ServicesDb>();
  Recorder<std::vector<KeystoreData>> seen;
  auto sub = db->allKeystoreList().watch(inlineExecutor(), seen.onData());
  // Its callback does nothing and it is left alone when the database goes, so its destructor runs
  // at scope exit, with no database behind it.
  auto neverRun = db->allCoinInfoList().watch(inlineExecutor(), [](const auto&) {});
  ASSERT_TRUE(seen.waitFor(1));
  db.reset();
  sub.cancel();
  // And the reverse: a watch made just before its database goes.
  auto db2 = std::make_unique<MemoryDb>();
  auto late = db2->allNodes().watch(inlineExecutor(), [](const auto&) {});
  db2.reset();
  EXPECT_EQ(seen.count(), 1u);
}

TEST_F(WatchTest, WritersOnFourThreadsLoseNoFinalResult) {
  PersonalizeDb db;
  MemoryDb memory;
  // Four writers of 25 rows give 100 histories. The transaction id "w-i" is unique across threads,
  // so no insert replaces another's row and the final size is exact.
  constexpr int kThreads = 4;
  constexpr int kWrites = 25;
  Recorder<std::vector<HistoryData>> histories;
  Recorder<std::optional<InstantValueData>> latest;
  auto s1 = db.findHistories("p", "c", 1000).watch(inlineExecutor(), histories.onData());
  auto s2 = memory.getInstantValue("counter").watchSingleOrNull(inlineExecutor(), latest.onData());

  std::atomic<bool> stop{false};
  std::thread churn([&] {
    // Subscribers come and go while the writers run.
    while (!stop) {
      // Both subscriptions are destroyed at the end of each pass, so registering and ending
      // watches races with the writers' notifications.
      auto s = db.allBalance().watch(inlineExecutor(), [](const auto&) {});
      auto t = db.findHistories("p", "c", 1).watchSingleOrNull(inlineExecutor(), [](const auto&) {},
                                                                [](std::exception_ptr) {});
      std::this_thread::yield();
    }
  });
  std::vector<std::thread> writers;
  for (int w = 0; w < kThreads; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < kWrites; ++i) {
        const std::string tx = std::to_string(w) + "-" + std::to_string(i);
        // True for i = 4, 9, 14, 19 and 24: each writer makes five batches across two tables and
        // twenty single writes, mixing both ways of waking a watcher.
        if (i % 5 == 4) {
          db.batch([&](Batch& b) {
            b.insertOrUpdate(db.history(), HistoryData("p", "c", tx, 1, "a", {}, {}, {},
                                                       fromUnixSeconds(i), {}, "{}"));
            b.insertOrUpdate(db.balance(), BalanceData("p", tx, 1.0, {}, {}, {}, "{}"));
          });
        } else {
          db.history().insertOrUpdate(
              HistoryData("p", "c", tx, 1, "a", {}, {}, {}, fromUnixSeconds(i), {}, "{}"));
        }
        memory.instantValue().insertOrUpdate(
            InstantValueData("counter", std::to_string(w * kWrites + i)));
      }
    });
  }
  for (auto& t : writers) t.join();
  // Written after the writers are joined, so "final" is certain to be the last value of the shared
  // "counter" row.
  memory.instantValue().insertOrUpdate(InstantValueData("counter", "final"));
  stop = true;
  churn.join();

  // Waits for content, not for a number of events, as writes in quick succession may share one
  // delivery. What must not be lost is the result after the last write.
  EXPECT_TRUE(histories.waitUntil(
      [&](const auto& e) { return e.value && e.value->size() == size_t{kThreads * kWrites}; }));
  EXPECT_TRUE(latest.waitUntil([](const auto& e) {
    return e.value && e.value->has_value() && (*e.value)->instValue == "final";
  }));
  EXPECT_EQ(db.findHistories("p", "c", 1000).get().size(), size_t{kThreads * kWrites});
}

}  // namespace
}  // namespace zw::db
