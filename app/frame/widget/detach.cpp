#include "frame/widget/detach.h"

#include <chrono>

#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/defines/log_redaction.h"
#include "frame/widget/feedback.h"

namespace zw::frame {
namespace {

// As long as the other error toasts of a flow that failed.
constexpr std::chrono::milliseconds kFailureToast{2000};

}  // namespace

void toastFailure(const std::exception_ptr& error) {
  Feedback::instance().showError(errorText(error), kFailureToast);
}

namespace detail {

void logDetachedFailure(const std::string& what, const std::exception_ptr& error) noexcept {
  try {
    std::string message = "an error that is not a std::exception";
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      message = e.what();
    } catch (...) {
    }
    // A failed request may carry a session or a key in its text.
    const QString line = redactForLog(QString::fromStdString(what + " failed: " + message));
    logPrint(LogChannel::Main, line.toStdString());
  } catch (...) {
    // Logging never fails its caller.
  }
}

}  // namespace detail
}  // namespace zw::frame
