/*
 * Looks up the web layer's ports from a widget and reports failures to the person as error toasts.
 * The two showFailure overloads log first and then show the toast, while failureOverlayFor returns
 * a callback that goes straight to the toast. Toasts raised from a widget go through showToastFor,
 * which catches what the port lookup or the toast throws.
 */
#include "web/webview/web_ports.h"

#include <QPointer>
#include <QWidget>

#include "common/log.h"
#include "frame/defines/error_text.h"
#include "frame/widget/ports.h"

namespace zw::web {

std::shared_ptr<WebShell> webShell(const QWidget* from) { return frame::portOf<WebShell>(from); }
std::shared_ptr<SheetOpener> sheetOpener(const QWidget* from) {
  return frame::portOf<SheetOpener>(from);
}
std::shared_ptr<PartnerFlows> partnerFlows(const QWidget* from) {
  return frame::portOf<PartnerFlows>(from);
}

void showToastFor(const QWidget* from, const std::exception_ptr& error,
                  std::optional<std::chrono::milliseconds> duration) {
  try {
    webShell(from)->toast(frame::errorText(error), ToastKind::Error, duration);
  } catch (...) {
    // A window without a shell port makes webShell throw; that second failure goes to the log
    // instead of to the caller.
    logCaughtFailure(LogChannel::Main, "");
  }
}

void showFailure(const QWidget* from, const std::exception_ptr& error,
                 std::optional<std::chrono::milliseconds> duration) {
  logCaughtFailure(LogChannel::Main, "", error);
  showToastFor(from, error, duration);
}

// Nothing is caught here, unlike in the widget form: what toast throws reaches the caller, after
// the error has been logged.
void showFailure(WebShell& shell, const std::exception_ptr& error,
                 std::optional<std::chrono::milliseconds> duration) {
  logCaughtFailure(LogChannel::Main, "", error);
  shell.toast(frame::errorText(error), ToastKind::Error, duration);
}

std::function<void(const std::exception_ptr&)> failureOverlayFor(const QWidget* from) {
  // The task may fail after its window has gone: then there is no overlay
  // to show it in, and the failure stays in the log.
  return [window = QPointer<const QWidget>(from)](const std::exception_ptr& error) {
    if (window) showToastFor(window, error, std::nullopt);
  };
}

}  // namespace zw::web
