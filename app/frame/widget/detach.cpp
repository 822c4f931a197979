#include "frame/widget/detach.h"

#include <chrono>

#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"

namespace zw::frame {
namespace {

// As long as the other error toasts of a flow that failed.
constexpr std::chrono::milliseconds kFailureToast{2000};

}  // namespace

void toastFailure(const std::exception_ptr& error) {
  Feedback::instance().showError(errorText(error), kFailureToast);
}

}  // namespace zw::frame
