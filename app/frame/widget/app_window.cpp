#include "frame/widget/app_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHideEvent>
#include <QPointer>
#include <QShortcut>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "frame/widget/app_lifecycle.h"
#include "frame/widget/close_hold.h"
#include "frame/widget/feedback.h"
#include "frame/widget/focus_in_view.h"
#include "frame/widget/theme.h"

namespace zw::frame {

AppWindow::AppWindow(RouteTable routes, QWidget* parent)
    : QWidget(parent),
      navigator_(new Navigator(std::move(routes))),
      screenLock_(new ScreenLockWidget(navigator_, this)) {
  setWindowTitle(QString::fromLatin1(kTitle));
  setObjectName(QStringLiteral("appWindow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(screenLock_);
  resize(kInitialWidth, kInitialHeight);
  setAutoFillBackground(true);
  keepKeyboardFocusInView();
  setAppGlobalKey(navigator_);
  setGlobalScreenKey(screenLock_);
  applyTheme(SystemColorScheme::instance().brightness());
  connect(&SystemColorScheme::instance(), &SystemColorScheme::changed, this,
          &AppWindow::applyTheme);
  // The desktop's quit key closes the window as its close button does,
  // under the same holds. Named, not QKeySequence::Quit: that one follows
  // the platform theme's key scheme, which leaves it empty on some.
  auto* quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
  connect(quit, &QShortcut::activated, this, &QWidget::close);
}

AppWindow::~AppWindow() {
  if (appGlobalKey() == navigator_) setAppGlobalKey(nullptr);
  setGlobalScreenKey(nullptr);
}

void AppWindow::start(const QString& initialRoute) { navigator_->reset(initialRoute); }

void AppWindow::applyTheme(Brightness brightness) {
  if (themed_ && brightness == brightness_) return;
  themed_ = true;
  brightness_ = brightness;
  Theme::apply(brightness);
}

bool AppWindow::isAlwaysOnTop() const { return windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

void AppWindow::setAlwaysOnTop(bool onTop) {
  if (isAlwaysOnTop() == onTop) return;
  // A shown window is told in place. Through the widget's flags Qt hides it
  // and makes its native window anew, and the desktop lost track of which
  // widget held the keyboard (a link brought to the front turns the switch
  // twice).
  if (QWindow* native = windowHandle(); native && isVisible()) {
    overrideWindowFlags(windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
    native->setFlags(windowFlags());
    return;
  }
  const bool visible = isVisible();
  // The keyboard's place goes with the hidden window: it is given back, so
  // the switch just turned keeps it once the window shows again.
  const QPointer<QWidget> focused = focusWidget();
  setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (visible) show();  // changing the flags hides a window
  if (focused && focused->isVisible()) focused->setFocus(Qt::OtherFocusReason);
}

void AppWindow::setMinimumSize(int width, int height) { QWidget::setMinimumSize(width, height); }

void AppWindow::showWhenReady() {
  QTimer::singleShot(0, this, [this] { show(); });
}

void AppWindow::closeEvent(QCloseEvent* event) {
  if (const std::optional<QString> reason = CloseHold::reason()) {
    event->ignore();
    // Said under the progress of the work that holds the window, which
    // stays up; an error would take that veil down mid-send.
    Feedback& feedback = Feedback::instance();
    if (!feedback.addToProgress(*reason)) feedback.showError(*reason, std::chrono::seconds(5));
    return;
  }
  QWidget::closeEvent(event);
}

void AppWindow::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowStateChange && isVisible()) {
    AppLifecycle::instance().onWindowShown(!isMinimized());
  }
  QWidget::changeEvent(event);
}

void AppWindow::hideEvent(QHideEvent* event) {
  if (event->spontaneous()) AppLifecycle::instance().onWindowShown(false);
  QWidget::hideEvent(event);
}

void AppWindow::showEvent(QShowEvent* event) {
  if (event->spontaneous() && !isMinimized()) AppLifecycle::instance().onWindowShown(true);
  QWidget::showEvent(event);
}

void AppWindow::focus() {
  raise();
  activateWindow();
}

}  // namespace zw::frame
