#pragma once

#include <QString>
#include <QWidget>

#include "frame/defines/app_colors.h"
#include "frame/defines/window_control.h"
#include "frame/widget/navigator.h"
#include "frame/widget/screen_lock_widget.h"

namespace zw::frame {

// The application's window, titled "Kesto": the navigator with the given
// routes, wrapped (with every route and sheet) in the screen lock, which
// also carries the toast and progress layer. It follows the system's light
// or dark setting, and is the window the start-up and the window-state
// operations act on. It registers itself as the application's navigator
// (appGlobalKey) and screen lock (globalScreenKey) while it lives.
class AppWindow : public QWidget, public WindowControl {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Kesto";
  static constexpr int kInitialWidth = 460;
  static constexpr int kInitialHeight = 800;
  // The widest a page's column of rows or fields grows in a wide window, so
  // that a switch or a link stays in one glance with its title.
  static constexpr int kPageMaxWidth = 640;

  explicit AppWindow(RouteTable routes, QWidget* parent = nullptr);
  ~AppWindow() override;

  Navigator& navigator() { return *navigator_; }
  ScreenLockWidget& screenLock() { return *screenLock_; }
  Brightness brightness() const { return brightness_; }

  // Shows the first route ("/" unless told otherwise).
  void start(const QString& initialRoute = QStringLiteral("/"));

  bool isAlwaysOnTop() const override;
  void setAlwaysOnTop(bool onTop) override;
  void setMinimumSize(int width, int height) override;
  void showWhenReady() override;
  void focus() override;

 protected:
  // The window manager minimising, hiding or showing the window again is
  // the application leaving the person's sight or coming back
  // (AppLifecycle); the program's own hiding (a change of window flags) is
  // not.
  // Refused while a CloseHold holds, with its reason.
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void applyTheme(Brightness brightness);

  Navigator* navigator_;
  ScreenLockWidget* screenLock_;
  Brightness brightness_ = Brightness::Light;
  bool themed_ = false;
};

}  // namespace zw::frame
