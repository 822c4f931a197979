#pragma once

#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "bridge/hand_over.h"

namespace zw::bridge {

// The GUI went away (its context object was destroyed) while a worker
// waited for an answer from it.
class GuiGoneError : public std::runtime_error {
 public:
  GuiGoneError() : std::runtime_error("the window closed before it answered.") {}
};

namespace detail {

// What the GUI thread hands the waiting worker. A failure is moved in, never
// copied: a copy left on the GUI thread would make it the one to free the
// exception after the worker read it, ordered only by a reference count
// inside the C++ runtime that the thread sanitizer does not see
// (std::promise::set_exception keeps such a copy until it returns).
template <class T>
struct Answer {
  using Value = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

  std::mutex mutex;
  std::condition_variable arrived;
  bool done = false;
  Value value{};
  std::exception_ptr failure;

  void settle(Value given, std::exception_ptr thrown) {
    std::lock_guard lock(mutex);
    if constexpr (!std::is_void_v<T>) {
      try {
        if (given) value.emplace(std::move(*given));
      } catch (...) {
        thrown = std::current_exception();
      }
    }
    failure = std::move(thrown);
    done = true;
    arrived.notify_one();
  }
};

template <class T>
QCoro::Task<void> settle(std::function<QCoro::Task<T>()> ask, std::shared_ptr<Answer<T>> answer) {
  typename Answer<T>::Value value{};
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await ask();
    } else {
      value.emplace(co_await ask());
    }
  } catch (...) {
    failure = std::current_exception();
  }
  // The question resumed this coroutine from its own last step, and its
  // frame, which still holds a copy of what it threw, goes only once this
  // coroutine is suspended again. So the answer goes one turn of the event
  // loop later, when this thread holds nothing of it but what is moved over.
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  answer->settle(std::move(value), std::move(failure));
}

}  // namespace detail

// Where a worker's questions go: the object whose life bounds them (the
// window), caught on its own thread while it lives. The worker only carries
// it and never reaches the object itself: a connection to it, or a job
// posted to it, made on the worker after the window went between two
// questions (a moment the worker cannot see) would touch freed memory. Made
// on the GUI thread; copied and let go of on any thread.
class GuiContext {
 public:
  explicit GuiContext(QObject* context);

  // Whether the object was destroyed; any thread. Once true, it stays so.
  bool gone() const { return state_->gone->load(); }

 private:
  template <class T>
  friend T callOnGui(const GuiContext& context, std::function<QCoro::Task<T>()> ask);

  struct State {
    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    // Let go of on whichever thread holds the last copy: dropping a
    // connection through its handle is safe there, even with the object
    // being destroyed meanwhile.
    ~State() { QObject::disconnect(watch); }

    // Read on the GUI thread alone.
    QPointer<QObject> object;
    // Set on the GUI thread as the object is destroyed; apart from the
    // state, so the connection does not keep the state alive.
    std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::Connection watch;
  };
  std::shared_ptr<State> state_;
};

inline GuiContext::GuiContext(QObject* context) : state_(std::make_shared<State>()) {
  state_->object = context;
  // A functor without a context object runs in the destroying thread.
  state_->watch =
      QObject::connect(context, &QObject::destroyed, [gone = state_->gone] { gone->store(true); });
}

// For core flows that run on a worker and ask the person something (a
// sheet, an overlay): starts `ask` on the GUI thread and blocks the calling
// worker until its task finishes, handing back its value or rethrowing what
// it threw. GuiGoneError when `context` is destroyed before the answer, or
// was already. Needs the application object; never call it on the GUI
// thread itself.
template <class T>
T callOnGui(const GuiContext& context, std::function<QCoro::Task<T>()> ask) {
  if (context.gone()) throw GuiGoneError();
  auto answer = std::make_shared<detail::Answer<T>>();
  // Through the application object, which outlives every window, so the
  // context is looked at on the GUI thread only. A question whose window
  // went before it opened is dropped there, and the wait below ends on it.
  postTo(QCoreApplication::instance(), [state = context.state_, ask = std::move(ask), answer] {
    if (state->object) detail::settle<T>(ask, answer);
  });
  std::unique_lock lock(answer->mutex);
  while (!answer->arrived.wait_for(lock, std::chrono::milliseconds(50), [&] { return answer->done; })) {
    if (context.gone()) throw GuiGoneError();
  }
  lock.unlock();
  if (std::exception_ptr failure = std::move(answer->failure)) std::rethrow_exception(std::move(failure));
  if constexpr (std::is_void_v<T>) {
    return;
  } else {
    return std::move(*answer->value);
  }
}

}  // namespace zw::bridge
