#pragma once

#include <qcoro/qcorotask.h>

#include <QMetaObject>
#include <QObject>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stdexcept>

#include "bridge/hand_over.h"

namespace zw::bridge {

// The GUI went away (its context object was destroyed) while a worker
// waited for an answer from it.
class GuiGoneError : public std::runtime_error {
 public:
  GuiGoneError() : std::runtime_error("the window closed before it answered.") {}
};

namespace detail {

template <class T>
QCoro::Task<void> settle(std::function<QCoro::Task<T>()> ask,
                         std::shared_ptr<std::promise<T>> answer) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await ask();
      answer->set_value();
    } else {
      answer->set_value(co_await ask());
    }
  } catch (...) {
    answer->set_exception(std::current_exception());
  }
}

}  // namespace detail

// For core flows that run on a worker and ask the person something (a
// sheet, an overlay): starts `ask` on the thread of `context` (the GUI
// thread) and blocks the calling worker until its task finishes, handing
// back its value or rethrowing what it threw. GuiGoneError when `context`
// is destroyed before the answer. Never call it on the GUI thread itself.
template <class T>
T callOnGui(QObject* context, std::function<QCoro::Task<T>()> ask) {
  auto answer = std::make_shared<std::promise<T>>();
  std::future<T> result = answer->get_future();
  auto gone = std::make_shared<std::atomic<bool>>(false);
  // A functor without a context object runs in the destroying thread.
  const QMetaObject::Connection watch =
      QObject::connect(context, &QObject::destroyed, [gone] { gone->store(true); });
  postTo(context, [ask = std::move(ask), answer] { detail::settle<T>(ask, answer); });
  while (result.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (gone->load()) throw GuiGoneError();
  }
  QObject::disconnect(watch);
  return result.get();
}

}  // namespace zw::bridge
