#pragma once

#include "frame/widget/feedback.h"
#include "web/webview/web_ports.h"

namespace zw::frame {
class Navigator;
}

namespace zw::web {

// The web layer's shell port over the application frame: pages and sheets go
// on the application's navigator (looked up at each call, so a window made
// again is followed), toasts and progress on the one Feedback slot.
class FrameWebShell : public WebShell {
 public:
  // The route name the navigator reports for a page of the web layer.
  static constexpr const char* kPageRoute = "webview";
  // A toast asked for without a duration of its own.
  static constexpr std::chrono::milliseconds kDefaultToast{2000};

  QCoro::Task<void> pushPage(QWidget* page) override;
  void popTop() override;
  QCoro::Task<void> openSheet(QWidget* sheet) override;
  void toast(const QString& text, ToastKind kind,
             std::optional<std::chrono::milliseconds> duration) override;
  void showProgress(const std::optional<QString>& status, const QObject* owner) override;
  void dismissProgress() override;

 private:
  // The application's navigator; throws PortNotWiredError when no window
  // is up.
  static frame::Navigator& navigator();

  // What the page put up; a toast that replaced it stays when the page
  // takes it down.
  frame::ProgressScope progress_;
};

}  // namespace zw::web
