#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "common/log.h"

namespace zw::frame {

// What becomes of a detached task's failure once it is logged.
using FailureReport = std::function<void(const std::exception_ptr&)>;

// The failure of a detached task as the person sees it: the error toast
// with the translated message of its kind. GUI thread.
void toastFailure(const std::exception_ptr& error);

namespace detail {

// "<what><suffix><message>": the lead is made here so that not even a
// failure to make it leaves the task's frame.
inline void logDetached(const std::string& what, const char* suffix,
                        const std::exception_ptr& error) noexcept {
  try {
    logCaughtFailure(LogChannel::Main, what + suffix, error);
  } catch (...) {
    // Logging never fails its caller.
  }
}

template <class T>
QCoro::Task<void> finishDetached(QCoro::Task<T> task, std::string what, FailureReport report) {
  try {
    co_await task;
  } catch (...) {
    const std::exception_ptr error = std::current_exception();
    logDetached(what, " failed: ", error);
    try {
      report ? report(error) : toastFailure(error);
    } catch (...) {
      logDetached(what, ": reporting the failure failed: ", std::current_exception());
    }
  }
}

}  // namespace detail

// Starts `task` from a slot or a handler that cannot await it. What it
// throws would otherwise vanish with its frame: here it is logged under
// `what` (logCaughtFailure, redacted) and shown (the error toast, or
// `report` when given). Nothing else
// waits on the task; it ends on its own.
//
//   connect(button, &QPushButton::clicked, this, [this] { detach(save(), "saving the order"); });
template <class T>
void detach(QCoro::Task<T> task, std::string what, FailureReport report = {}) {
  // The task is started already; the frame below only waits on it.
  (void)detail::finishDetached<T>(std::move(task), std::move(what), std::move(report));
}

}  // namespace zw::frame
