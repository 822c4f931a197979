#include "bridge/gui_executor.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

#include "database/app_support_dir.h"
#include "database/local_store_db.h"
#include "support/app_test_support.h"

namespace zw::bridge {
namespace {

using apptest::spin;
using apptest::waitUntil;
using namespace std::chrono_literals;

TEST(GuiExecutorTest, TasksHandedOverFromAnotherThreadRunOnTheContextThreadInOrder) {
  QObject context;
  auto executor = guiExecutor(&context);
  std::vector<int> order;
  std::vector<QThread*> threads;
  std::thread worker([&] {
    for (int i = 0; i < 5; ++i) {
      executor([&, i] {
        order.push_back(i);
        threads.push_back(QThread::currentThread());
      });
    }
  });
  worker.join();
  EXPECT_TRUE(order.empty());  // nothing runs before the event loop does
  ASSERT_TRUE(waitUntil([&] { return order.size() == 5; }));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  for (QThread* thread : threads) EXPECT_EQ(thread, context.thread());
}

TEST(GuiExecutorTest, ATaskStillQueuedWhenItsContextGoesIsDropped) {
  auto context = std::make_unique<QObject>();
  auto executor = guiExecutor(context.get());
  bool ran = false;
  executor([&] { ran = true; });
  context.reset();
  spin(50ms);
  EXPECT_FALSE(ran);
  executor([&] { ran = true; });  // after the context is gone: nothing at all
  spin(50ms);
  EXPECT_FALSE(ran);
}

// A task another thread queued and that never runs is still freed, on the
// context's thread, after the queue's hand-over: under the thread sanitizer
// its captures' release reads as ordered after the worker built them. The
// worker says it has queued through a Qt semaphore, which, like Qt's own
// queue, gives no order the sanitizer sees.
TEST(GuiExecutorTest, ATaskFromAnotherThreadDroppedWithItsContextIsFreedUnrun) {
  auto context = std::make_unique<QObject>();
  auto executor = guiExecutor(context.get());
  auto captured = std::make_shared<std::vector<int>>(64, 7);
  const std::weak_ptr<std::vector<int>> watch = captured;
  bool ran = false;
  QSemaphore queued;
  std::thread worker([&, held = std::move(captured)]() mutable {
    executor([&ran, held = std::move(held)] { ran = !held->empty(); });
    queued.release();
  });
  queued.acquire();
  EXPECT_FALSE(watch.expired()) << "queued, holding its capture";
  context.reset();
  spin(20ms);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(watch.expired()) << "freed when its context went";
  worker.join();
}

TEST(GuiExecutorTest, AWatchedQueryDeliversOnTheGuiThread) {
  apptest::AppEnvironment env;
  db::LocalStoreDb store;
  QObject context;
  std::vector<std::optional<std::string>> seen;
  std::vector<QThread*> threads;
  auto subscription = store.getDeliverScheme().watchSingleOrNull(
      guiExecutor(&context), [&](const std::optional<std::string>& link) {
        seen.push_back(link);
        threads.push_back(QThread::currentThread());
      });
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  store.setDeliverScheme("type=cc");
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
  EXPECT_EQ(seen.back(), "type=cc");
  for (QThread* thread : threads) EXPECT_EQ(thread, QThread::currentThread());
}

}  // namespace
}  // namespace zw::bridge
