/*
 * Stacks the route content, the notice, the feedback layer and a lock layer, and turns the lock
 * controller's state into what is seen. Each change signal leads to follow(), which builds the pad
 * and fades the veil in, or starts the fade out. An entered PIN goes back to the controller, whose
 * signals then update the pad. The pad lives until a fade out has finished, so a lock that returns
 * during the fade uses the same one again.
 */
#include "frame/widget/screen_lock_widget.h"

#include <qcoro/qcorosignal.h>

#include <QApplication>
#include <QPainter>
#include <QVBoxLayout>

#include "common/log.h"
#include "frame/defines/app_colors.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"

namespace zw::frame {
namespace {

// A QPointer, so it reads as null once the widget is destroyed.
QPointer<ScreenLockWidget> gScreenLock;

// The veil under the pad. It is laid over the window's own background, so
// that once the fade is done nothing of the wallet shows through the lock.
class Veil : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.fillRect(rect(), QColor::fromRgba(AppColors::colorNeroA85));
  }
};

}  // namespace

ScreenLockWidget::ScreenLockWidget(QWidget* content, QWidget* parent)
    : QWidget(parent),
      content_(content ? content : new QWidget),
      notice_(new PinnedNoticeLayer(this)),
      feedback_(new FeedbackLayer(this)),
      lockLayer_(new Veil(this)),
      fade_(new QGraphicsOpacityEffect(lockLayer_)),
      fadeAnimation_(new QPropertyAnimation(fade_, "opacity", this)) {
  content_->setParent(this);
  content_->lower();
  notice_->raise();
  feedback_->raise();
  lockLayer_->setObjectName(QStringLiteral("screenLockLayer"));
  lockLayer_->setGraphicsEffect(fade_);
  lockLayer_->hide();
  lockLayer_->raise();
  new QVBoxLayout(lockLayer_);
  lockLayer_->layout()->setContentsMargins(0, 0, 0, 0);
  fade_->setOpacity(0.0);
  fadeAnimation_->setDuration(kFadeMs);
  fadeAnimation_->setEasingCurve(QEasingCurve::Linear);
  // Runs at the end of a fade in either direction, hence the check. Deleting the pad also nulls
  // `pad_`, so the next lock builds a fresh one with the PIN length of that time.
  connect(fadeAnimation_, &QPropertyAnimation::finished, this, [this] {
    if (controller_.isLocked()) return;
    lockLayer_->hide();
    delete pad_;
  });
  countdown_.setInterval(250);
  connect(&countdown_, &QTimer::timeout, this, &ScreenLockWidget::refreshMessage);
  connect(&controller_, &ScreenLockController::changed, this, &ScreenLockWidget::follow);
  connect(&controller_, &ScreenLockController::rejected, this, [this] {
    wrong_ = true;
    if (pad_) pad_->shake();
    refreshMessage();
  });
  // Last, because start() can raise the lock at once, and follow() then needs the layers, the
  // animation and the connections in place.
  controller_.start();
}

ScreenLockWidget::~ScreenLockWidget() = default;

QCoro::Task<void> ScreenLockWidget::launchCovered() {
  co_await setLaunchState(true);
  QPointer<ScreenLockWidget> lock(globalScreenKey());
  if (!lock) co_return;
  // The change signal runs follow() within this call, so the fade is already under way when its
  // state is read below. Without a PIN the controller stays unlocked and there is no wait.
  lock->controller_.launch();
  if (lock->controller_.isLocked() &&
      lock->fadeAnimation_->state() == QAbstractAnimation::Running) {
    co_await qCoro(lock->fadeAnimation_, &QPropertyAnimation::finished);
  }
}

void ScreenLockWidget::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  content_->setGeometry(rect());
  notice_->placeIn(rect());
  feedback_->setGeometry(rect());
  lockLayer_->setGeometry(rect());
}

void ScreenLockWidget::follow() {
  if (controller_.isLocked()) {
    showLock();
  } else if (pad_ && fadeAnimation_->endValue().toDouble() != 0.0) {
    hideLock();
  }
  if (pad_) {
    pad_->setBusy(controller_.isChecking() || controller_.remainingDelay().count() > 0);
    refreshMessage();
  }
}

void ScreenLockWidget::showLock() {
  if (!pad_) {
    wrong_ = false;
    pad_ = new PinPad(tr_("settings_unlock_title"), controller_.pinLength(), lockLayer_);
    lockLayer_->layout()->addWidget(pad_);
    connect(pad_, &PinPad::entered, this,
            [this] { detach(submit(pad_->takeEntered()), "checking the lock PIN"); });
  } else if (pad_->length() != controller_.pinLength()) {
    pad_->setLength(controller_.pinLength());
  }
  // Already shown or fading in. A veil that is fading out has the end value 0 and passes, so its
  // fade is turned round.
  if (lockLayer_->isVisible() && fadeAnimation_->endValue().toDouble() == 1.0) return;
  // Nothing beneath the lock keeps the focus or takes keys and clicks.
  QWidget* focused = QApplication::focusWidget();
  // Must come before the disabling below, which takes the focus away from the widget. Focus held
  // elsewhere, such as in the pad, is not recorded.
  if (focused && (content_->isAncestorOf(focused) || notice_->isAncestorOf(focused))) {
    focusBefore_ = focused;
  }
  content_->setEnabled(false);
  notice_->setEnabled(false);
  lockLayer_->show();
  lockLayer_->raise();
  pad_->setFocus(Qt::OtherFocusReason);
  fadeAnimation_->stop();
  // Starts from the present opacity to avoid a jump: a fade out caught at 0.4 runs from 0.4 back
  // to 1.
  fadeAnimation_->setStartValue(fade_->opacity());
  fadeAnimation_->setEndValue(1.0);
  fadeAnimation_->start();
}

void ScreenLockWidget::hideLock() {
  countdown_.stop();
  // Enabled before the focus is given back, since a disabled widget cannot take it.
  content_->setEnabled(true);
  notice_->setEnabled(true);
  if (focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
  fadeAnimation_->stop();
  fadeAnimation_->setStartValue(fade_->opacity());
  fadeAnimation_->setEndValue(0.0);
  fadeAnimation_->start();
}

// Called on changes and by the 250 ms timer. While a wait runs it shows the time left and keeps
// the timer going; the first call after the wait stops the timer and lets the pad take digits
// again, unless a check is under way.
void ScreenLockWidget::refreshMessage() {
  if (!pad_) return;
  const auto wait = controller_.remainingDelay();
  if (wait.count() > 0) {
    pad_->showWait(wait);
    if (!countdown_.isActive()) countdown_.start();
    return;
  }
  countdown_.stop();
  pad_->setBusy(controller_.isChecking());
  pad_->setMessage(wrong_ ? tr_("screen_lock_wrong_pin") : QString());
}

QCoro::Task<void> ScreenLockWidget::submit(SecretBuffer pin) {
  QPointer<ScreenLockWidget> self(this);
  co_await controller_.submit(std::move(pin));
  if (!self) co_return;
  // The controller refuses a PIN during a wait or another check without emitting a change, so the
  // pad is brought up to date here.
  follow();
}

ScreenLockWidget* globalScreenKey() {
  const std::string state =
      gScreenLock ? (gScreenLock->controller().isLocked() ? "ScreenLockWidgetState(locked)"
                                                          : "ScreenLockWidgetState(unlocked)")
                  : "null";
  logPrint(LogChannel::Main, "[Global Screen Key] Context => " +
                                 std::string(gScreenLock ? "ScreenLockWidget" : "null") +
                                 " / State => " + state);
  return gScreenLock.data();
}

void setGlobalScreenKey(ScreenLockWidget* lock) { gScreenLock = lock; }

}  // namespace zw::frame
