#pragma once

#include <QObject>
#include <QString>

namespace zw::frame {

// The application's lifecycle as the screens see it. On a desktop the
// application is resumed while its window has the focus and inactive while
// another program has it; it is paused while the person cannot see it: its
// window minimised or hidden by the window manager, or the desktop session
// locked (or the platform hid or suspended it).
enum class AppLifecycleState { Resumed, Inactive, Paused, Detached };

// "AppLifecycleState.resumed" and so on, as the logs write it.
QString lifecycleText(AppLifecycleState state);

// Turns what the platform reports (the application's focus state, the main
// window's visibility, the session's lock) into lifecycle states and hands
// them to every observer. Going from resumed to paused passes through
// inactive. The first activation after start is not a resume: screens load
// when they start. GUI thread.
class AppLifecycle : public QObject {
  Q_OBJECT

 public:
  // The application's, fed by the platform.
  static AppLifecycle& instance();
  // One fed by hand only (tests).
  AppLifecycle() = default;

  // What the platform reports (QGuiApplication::applicationStateChanged).
  void onApplicationState(Qt::ApplicationState state);
  // The main window was minimised or hidden by the window manager (false),
  // or is shown again (true).
  void onWindowShown(bool shown);
  // The desktop session was locked (true) or unlocked (false).
  void onSessionLocked(bool locked);
  // One lifecycle state, to every observer.
  void deliver(AppLifecycleState state);

  AppLifecycleState state() const { return state_; }

 signals:
  void changed(zw::frame::AppLifecycleState state);

 private:
  // Delivers the state that the platform's reports add up to.
  void settle();

  AppLifecycleState state_ = AppLifecycleState::Inactive;
  Qt::ApplicationState platform_ = Qt::ApplicationInactive;
  bool windowShown_ = true;
  bool sessionLocked_ = false;
  bool activeOnce_ = false;
};

}  // namespace zw::frame
