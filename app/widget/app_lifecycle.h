#pragma once

#include <QObject>
#include <QString>

namespace zw::frame {

// The application's lifecycle as the screens see it. On a desktop the
// application is resumed when it becomes active again (one of its windows
// takes the focus back) and inactive when it loses the focus; a hidden or
// suspended application is paused.
enum class AppLifecycleState { Resumed, Inactive, Paused, Detached };

// "AppLifecycleState.resumed" and so on, as the logs write it.
QString lifecycleText(AppLifecycleState state);

// Turns the application-state changes of Qt into lifecycle states and hands
// them to every observer. The first activation after start is not a resume:
// screens load when they start. GUI thread.
class AppLifecycle : public QObject {
  Q_OBJECT

 public:
  // The application's, fed by the platform.
  static AppLifecycle& instance();
  // One fed by hand only (tests).
  AppLifecycle() = default;

  // What the platform reports (QGuiApplication::applicationStateChanged).
  void onApplicationState(Qt::ApplicationState state);
  // One lifecycle state, to every observer.
  void deliver(AppLifecycleState state);

  AppLifecycleState state() const { return state_; }

 signals:
  void changed(zw::frame::AppLifecycleState state);

 private:
  AppLifecycleState state_ = AppLifecycleState::Inactive;
  bool activeOnce_ = false;
};

}  // namespace zw::frame
