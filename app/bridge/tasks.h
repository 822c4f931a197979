#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace zw::bridge {

// Where slow work runs. Keystore: a single thread, because a key derivation
// holds 256 MiB and the core runs one at a time anyway. Pool: a few threads
// for local work, databases, files and decoding. Network: work that waits on
// a server (the updaters, fees and prices, downloads, the partner flows),
// apart from the pool because a hung server holds a thread for the whole
// HTTP timeout, and a database read queued behind such threads would keep a
// screen waiting on a service it never asked. Preferences: a single thread,
// so that the screens' preference writes (each fsyncs the file and its
// folder) land in the order they were made and never on the GUI thread.
enum class Lane { Keystore, Pool, Network, Preferences };

namespace detail {

// Gives the calling thread a smaller share of the processor than the
// thread that started it, so that it yields to the GUI thread (the keystore
// lane's threads call it as they start).
void yieldToTheGuiThread();

// What a job left, written on the worker and read on the awaiting thread
// once the job has handed the awaiting coroutine back (see postTo).
// `written` catches a reading before the job ran. take() moves
// the error out, so the exception is freed on the thread that read it: the
// worker may drop the last reference to the outcome, and the exception's own
// reference count lives in a C++ runtime the sanitizer does not see into.
template <class T>
struct Outcome {
  std::optional<T> value;
  std::exception_ptr error;
  std::atomic<bool> written{false};
  void publish() { written.store(true, std::memory_order_release); }
  T take() {
    if (!written.load(std::memory_order_acquire)) throw std::logic_error("taken before written.");
    if (std::exception_ptr failure = std::move(error)) std::rethrow_exception(failure);
    return std::move(*value);
  }
};

template <>
struct Outcome<void> {
  std::exception_ptr error;
  std::atomic<bool> written{false};
  void publish() { written.store(true, std::memory_order_release); }
  void take() {
    if (!written.load(std::memory_order_acquire)) throw std::logic_error("taken before written.");
    if (std::exception_ptr failure = std::move(error)) std::rethrow_exception(failure);
  }
};

// Queues `job` on the lane when awaited; once it has run, the awaiting
// coroutine is resumed through the event loop of the thread it awaited on.
// The lane's own queue orders the first crossing, postTo (HandOver) the
// second, and no Qt future sits between them: its shared state would be
// freed by whichever side lets go last, ordered by a count inside Qt that
// the thread sanitizer does not see. The receiver of the resumption lives in
// the coroutine's frame, which a task keeps until the coroutine finishes, so
// the job never posts to an object that is gone.
class LaneAwaiter {
 public:
  LaneAwaiter(Lane lane, std::function<void()> job) : lane_(lane), job_(std::move(job)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> awaiting);
  void await_resume() const noexcept {}

 private:
  Lane lane_;
  std::function<void()> job_;
  std::shared_ptr<QObject> receiver_;
};

template <class T>
QCoro::Task<T> awaitOutcome(Lane lane, std::function<void()> job,
                            std::shared_ptr<Outcome<T>> outcome) {
  LaneAwaiter done(lane, std::move(job));
  co_await done;
  co_return outcome->take();
}

}  // namespace detail

class Tasks {
 public:
  // Queues `job` on a thread of the lane, in order; it must not throw.
  // Coroutines use run(); this is for work nobody awaits.
  static void post(Lane lane, std::function<void()> job);

  // Moves `work` onto a thread of the lane and resumes the awaiting
  // coroutine on the thread that awaited it, through that thread's event
  // loop (on the GUI thread: the GUI thread). The value `work` returns is
  // handed back; what it throws is rethrown at the co_await, so the
  // coroutine catches it where it reads top to bottom. Nothing thrown is
  // lost on the worker.
  //
  //   auto list = [db] { return db->list(); };
  //   const auto rows = co_await Tasks::run(Lane::Pool, list);
  //   if (!self) co_return;  // the screen went away meanwhile
  //
  // `work` is a named callable, never a lambda written inside the co_await:
  // GCC 12 copies a closure (or a brace-initialised aggregate) made inside a
  // co_await expression bitwise and destroys it twice. Taking an lvalue
  // turns that mistake into a compile error.
  template <class F>
  static QCoro::Task<std::invoke_result_t<F&>> run(Lane lane, F& work);

  // Blocks until every lane has run what was queued (program exit, tests).
  static void waitForIdle();
};

// Not a coroutine itself: the callable is moved into shared storage in plain
// code, and only class types with constructors reach the coroutine.
template <class F>
QCoro::Task<std::invoke_result_t<F&>> Tasks::run(Lane lane, F& work) {
  using R = std::invoke_result_t<F&>;
  auto outcome = std::make_shared<detail::Outcome<R>>();
  auto job = std::make_shared<std::remove_cvref_t<F>>(std::move(work));
  std::function<void()> onLane = [outcome, job] {
    try {
      if constexpr (std::is_void_v<R>) {
        (*job)();
      } else {
        outcome->value.emplace((*job)());
      }
    } catch (...) {
      outcome->error = std::current_exception();
    }
    outcome->publish();
  };
  return detail::awaitOutcome<R>(lane, std::move(onLane), std::move(outcome));
}

}  // namespace zw::bridge
