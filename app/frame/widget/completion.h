#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace zw::frame {

// The end of something a coroutine on the GUI thread waits for: a route
// popped, a sheet closed. The first complete() sets the value; the waiting
// coroutine then resumes from the event loop, never inside the call that
// completed it, so whoever completes it (a click handler popping its own
// route) finishes first. Held by shared_ptr: the waiter keeps it alive.
//
//   auto done = std::make_shared<Completion<int>>();
//   auto wait = done->wait();       // named, never written inside co_await
//   const int value = co_await wait;
template <class T>
class Completion : public std::enable_shared_from_this<Completion<T>> {
 public:
  class Awaiter {
   public:
    explicit Awaiter(std::shared_ptr<Completion> state) : state_(std::move(state)) {}
    bool await_ready() const noexcept { return state_->value_.has_value(); }
    void await_suspend(std::coroutine_handle<> waiter) { state_->waiter_ = waiter; }
    T await_resume() { return *state_->value_; }

   private:
    std::shared_ptr<Completion> state_;
  };

  bool isDone() const { return value_.has_value(); }

  // Later calls change nothing.
  void complete(T value) {
    if (value_) return;
    value_.emplace(std::move(value));
    if (!waiter_) return;
    const std::coroutine_handle<> waiter = std::exchange(waiter_, nullptr);
    auto keep = this->shared_from_this();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [keep, waiter] { waiter.resume(); }, Qt::QueuedConnection);
  }

  Awaiter wait() { return Awaiter(this->shared_from_this()); }

 private:
  std::optional<T> value_;
  std::coroutine_handle<> waiter_;
};

}  // namespace zw::frame
