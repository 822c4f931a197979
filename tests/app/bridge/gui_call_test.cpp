#include "bridge/gui_call.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QThread>
#include <thread>

#include "support/app_test_support.h"

namespace zw::bridge {
namespace {

using apptest::waitUntil;

// A worker thread that asks the GUI thread and records what came back.
template <class T>
struct Worker {
  std::optional<T> value;
  std::string error;
  std::atomic<bool> done{false};
  std::thread thread;

  // The context is made on the GUI thread, as one a worker carries must be.
  Worker(QObject* context, std::function<QCoro::Task<T>()> ask)
      : Worker(GuiContext(context), std::move(ask)) {}
  Worker(GuiContext context, std::function<QCoro::Task<T>()> ask) {
    thread = std::thread([this, context, ask] {
      try {
        value = callOnGui<T>(context, ask);
      } catch (const std::exception& e) {
        error = e.what();
      }
      done = true;
    });
  }
  ~Worker() { thread.join(); }
};

TEST(GuiCallTest, TheAnswerComesFromACoroutineOnTheGuiThread) {
  QObject context;
  const QThread* gui = QThread::currentThread();
  Worker<int> worker(&context, [gui]() -> QCoro::Task<int> {
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    co_return QThread::currentThread() == gui ? 42 : -1;
  });
  ASSERT_TRUE(waitUntil([&] { return worker.done.load(); }));
  EXPECT_EQ(worker.value, 42);
}

// Thrown before the question's first suspension and after a wait on the
// GUI thread, several times over: the worker may be the last to hold the
// exception or the GUI thread may, and only the worker may free it (the
// thread sanitizer's run catches a free on the GUI thread).
TEST(GuiCallTest, WhatTheQuestionThrowsReachesTheWorker) {
  QObject context;
  for (const int waitMs : {-1, 0, 1, 5}) {
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(testing::Message() << "wait " << waitMs << " ms, round " << round);
      Worker<int> worker(&context, [waitMs]() -> QCoro::Task<int> {
        if (waitMs >= 0) co_await QCoro::sleepFor(std::chrono::milliseconds(waitMs));
        throw std::runtime_error("declined");
      });
      ASSERT_TRUE(waitUntil([&] { return worker.done.load(); }));
      EXPECT_FALSE(worker.value);
      EXPECT_EQ(worker.error, "declined");
    }
  }
}

// A question without a value: the worker goes on once it ended, or gets
// what it threw.
TEST(GuiCallTest, AQuestionWithoutValueEndsTheWaitOrRethrows) {
  QObject context;
  const QThread* gui = QThread::currentThread();
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "throws" : "ends");
    std::atomic<bool> askedOnGui = false, done = false;
    std::string error = "none";
    const GuiContext window(&context);
    std::thread worker([&] {
      try {
        callOnGui<void>(window, [&]() -> QCoro::Task<void> {
          co_await QCoro::sleepFor(std::chrono::milliseconds(2));
          askedOnGui = QThread::currentThread() == gui;
          if (fails) throw std::runtime_error("declined");
        });
        error.clear();
      } catch (const std::exception& e) {
        error = e.what();
      }
      done = true;
    });
    ASSERT_TRUE(waitUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(askedOnGui);
    EXPECT_EQ(error, fails ? "declined" : "");
  }
}

TEST(GuiCallTest, AWindowThatGoesAwayEndsTheWait) {
  auto* context = new QObject;
  // The question stays open until the test lets it end, so the window goes
  // away while the worker waits on it.
  bool asked = false, release = false, ended = false;
  Worker<int> worker(context, [&]() -> QCoro::Task<int> {
    asked = true;
    while (!release) co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    ended = true;
    co_return 1;
  });
  ASSERT_TRUE(waitUntil([&] { return asked; }));
  delete context;
  ASSERT_TRUE(waitUntil([&] { return worker.done.load(); }));
  EXPECT_EQ(worker.error, GuiGoneError().what());
  EXPECT_FALSE(worker.value);
  // The question itself still runs to its end.
  release = true;
  EXPECT_TRUE(waitUntil([&] { return ended; }));
}

// The window went while the worker was busy elsewhere (a node being asked),
// before its next question, or while that question waited to open: the
// question is never opened and the worker learns the window is gone.
TEST(GuiCallTest, AQuestionWhoseWindowWentIsNeverOpened) {
  for (const bool waiting : {false, true}) {
    SCOPED_TRACE(waiting ? "gone while the question waited" : "gone before it was asked");
    auto* context = new QObject;
    const GuiContext window(context);
    if (!waiting) delete context;
    std::atomic<bool> asked = false;
    Worker<int> worker(window, [&asked]() -> QCoro::Task<int> {
      asked = true;
      co_return 1;
    });
    if (waiting) {
      // The GUI thread turns no event meanwhile, so the question waits.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      delete context;
    }
    ASSERT_TRUE(waitUntil([&] { return worker.done.load(); }));
    EXPECT_EQ(worker.error, GuiGoneError().what());
    EXPECT_FALSE(worker.value);
    apptest::spin(std::chrono::milliseconds(50));
    EXPECT_FALSE(asked);
  }
}

}  // namespace
}  // namespace zw::bridge
