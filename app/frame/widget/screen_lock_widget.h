#pragma once

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

#include "frame/widget/feedback.h"
#include "frame/widget/pin_pad.h"
#include "frame/widget/pinned_notice.h"
#include "frame/widget/screen_lock_controller.h"

namespace zw::frame {

// What wraps every route: the route content at the bottom, the pinned
// notice and the toast and progress layer above it, and the lock on top, a PIN pad over an opaque veil
// that fades in and out in 250 ms. While the lock shows, nothing beneath it
// takes the focus, a click or a key. The state is ScreenLockController's.
class ScreenLockWidget : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFadeMs = 250;

  explicit ScreenLockWidget(QWidget* content, QWidget* parent = nullptr);
  ~ScreenLockWidget() override;

  ScreenLockController& controller() { return controller_; }
  QWidget* content() const { return content_; }
  FeedbackLayer* feedbackLayer() const { return feedback_; }
  PinnedNoticeLayer* noticeLayer() const { return notice_; }
  // The pad while the lock shows (fading out included); nullptr otherwise.
  PinPad* pinPad() const { return pad_; }
  bool isLockShown() const { return lockLayer_->isVisible(); }

  // The instant values and the privacy screen (ScreenLockController).
  static QCoro::Task<void> setLaunchState(bool launch) {
    return ScreenLockController::setLaunchState(launch);
  }
  static QCoro::Task<void> onDeviceScreenFilter() {
    return ScreenLockController::onDeviceScreenFilter();
  }
  // Writes the launch and, when a PIN is set, raises the lock and waits
  // until its veil has faded in: only then may the launch open the wallet's
  // screens, so that no balance or address shows before the PIN.
  static QCoro::Task<void> launchCovered();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void follow();
  void showLock();
  void hideLock();
  void refreshMessage();
  QCoro::Task<void> submit(SecretBuffer pin);

  QWidget* content_;
  PinnedNoticeLayer* notice_;
  FeedbackLayer* feedback_;
  QWidget* lockLayer_;
  QGraphicsOpacityEffect* fade_;
  QPropertyAnimation* fadeAnimation_;
  QPointer<PinPad> pad_;
  QPointer<QWidget> focusBefore_;
  QTimer countdown_;
  bool wrong_ = false;
  ScreenLockController controller_;
};

// The application's screen lock, registered by the main window. Every read
// logs "[Global Screen Key] Context => ... / State => ...".
ScreenLockWidget* globalScreenKey();
void setGlobalScreenKey(ScreenLockWidget* lock);

}  // namespace zw::frame
