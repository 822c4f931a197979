#include "web/webview/frame_web_shell.h"

#include <QWidget>
#include <memory>

#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/sheet_host.h"

namespace zw::web {

frame::Navigator& FrameWebShell::navigator() {
  frame::Navigator* navigator = frame::appGlobalKey();
  if (!navigator) throw PortNotWiredError("the application window is not up");
  return *navigator;
}

QCoro::Task<void> FrameWebShell::pushPage(QWidget* page) {
  std::unique_ptr<QWidget> owned(page);
  frame::Navigator& nav = navigator();
  co_await nav.pushPage(owned.release(), QString::fromLatin1(kPageRoute));
}

void FrameWebShell::popTop() {
  frame::Navigator* navigator = frame::appGlobalKey();
  if (!navigator) return;
  // A sheet is left the way the person leaves it, so one held open while
  // its work runs (a send being signed) stays until that work ends.
  if (auto* sheet = qobject_cast<frame::SheetFrame*>(navigator->currentWidget())) {
    sheet->leave(std::nullopt);
    return;
  }
  navigator->pop();
}

QCoro::Task<void> FrameWebShell::openSheet(QWidget* sheet) {
  std::unique_ptr<QWidget> owned(sheet);
  frame::Navigator& nav = navigator();
  // The web layer's sheets draw their own title and close control.
  frame::SheetOptions options;
  options.titleRow = false;
  co_await frame::SheetHost::open(owned.release(), options, &nav);
}

void FrameWebShell::toast(const QString& text, ToastKind kind,
                          std::optional<std::chrono::milliseconds> duration) {
  auto& feedback = frame::Feedback::instance();
  const auto shown = duration.value_or(kDefaultToast);
  switch (kind) {
    case ToastKind::Plain:
      feedback.showToast(text, shown);
      break;
    case ToastKind::Success:
      feedback.showSuccess(text, shown);
      break;
    case ToastKind::Warning:
      feedback.showWarning(text, shown);
      break;
    case ToastKind::Error:
      feedback.showError(text, shown);
      break;
  }
}

void FrameWebShell::showProgress(const std::optional<QString>& status, const QObject* owner) {
  progress_.show(status.value_or(QString()));
  progress_.endWith(owner);
}

void FrameWebShell::dismissProgress() { progress_.dismiss(); }

}  // namespace zw::web
