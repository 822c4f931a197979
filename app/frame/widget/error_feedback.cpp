/*
 * Logs a caught exception, then shows its translated text as an error toast, so the log entry does
 * not depend on the toast.
 */
#include "frame/widget/error_feedback.h"

#include <string>

#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/widget/feedback.h"

namespace zw::frame {

void showFailure(std::string_view where, const std::exception_ptr& error,
                 std::chrono::milliseconds shown) noexcept {
  logCaughtFailure(LogChannel::Main,
                   where.empty() ? std::string() : std::string(where) + " failed: ", error);
  // An exception leaving this noexcept function would end the program.
  try {
    Feedback::instance().showError(errorText(error), shown);
  } catch (...) {
    logCaughtFailure(LogChannel::Main, "[Feedback] showing a failure failed: ");
  }
}

}  // namespace zw::frame
