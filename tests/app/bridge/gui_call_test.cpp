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

  Worker(QObject* context, std::function<QCoro::Task<T>()> ask) {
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

TEST(GuiCallTest, WhatTheQuestionThrowsReachesTheWorker) {
  QObject context;
  Worker<int> worker(&context, []() -> QCoro::Task<int> {
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    throw std::runtime_error("declined");
  });
  ASSERT_TRUE(waitUntil([&] { return worker.done.load(); }));
  EXPECT_FALSE(worker.value);
  EXPECT_EQ(worker.error, "declined");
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

}  // namespace
}  // namespace zw::bridge
