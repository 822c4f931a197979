/*
 * Three inputs, the platform's state, the window's visibility and the session's lock, are kept as
 * last reported, and each report makes settle() work out one state from all of them. The result
 * goes through deliver(), which drops a state equal to the current one, so repeated reports emit
 * nothing.
 */
#include "frame/widget/app_lifecycle.h"

#include <QGuiApplication>

namespace zw::frame {

QString lifecycleText(AppLifecycleState state) {
  switch (state) {
    case AppLifecycleState::Resumed:
      return QStringLiteral("AppLifecycleState.resumed");
    case AppLifecycleState::Inactive:
      return QStringLiteral("AppLifecycleState.inactive");
    case AppLifecycleState::Paused:
      return QStringLiteral("AppLifecycleState.paused");
    case AppLifecycleState::Detached:
      return QStringLiteral("AppLifecycleState.detached");
  }
  return {};
}

AppLifecycle& AppLifecycle::instance() {
  static AppLifecycle* lifecycle = [] {
    auto* made = new AppLifecycle;
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      connect(app, &QGuiApplication::applicationStateChanged, made,
              &AppLifecycle::onApplicationState);
      // The signal tells only of later changes, so the state the application already has is fed in
      // by hand.
      made->onApplicationState(app->applicationState());
    }
    return made;
  }();
  return *lifecycle;
}

void AppLifecycle::onApplicationState(Qt::ApplicationState state) {
  platform_ = state;
  // The first activation sets the state without emitting changed(). If the window is hidden or the
  // session locked at that moment, the activation is used up all the same, and the later return is
  // emitted as Resumed.
  if (state == Qt::ApplicationActive && !activeOnce_) {
    activeOnce_ = true;
    if (windowShown_ && !sessionLocked_) {
      state_ = AppLifecycleState::Resumed;
      return;
    }
  }
  settle();
}

void AppLifecycle::onWindowShown(bool shown) {
  windowShown_ = shown;
  settle();
}

void AppLifecycle::onSessionLocked(bool locked) {
  sessionLocked_ = locked;
  settle();
}

void AppLifecycle::settle() {
  const bool away = !windowShown_ || sessionLocked_ || platform_ == Qt::ApplicationHidden ||
                    platform_ == Qt::ApplicationSuspended;
  if (away) {
    // A resumed application passes through inactive on its way out.
    if (state_ == AppLifecycleState::Resumed) deliver(AppLifecycleState::Inactive);
    deliver(AppLifecycleState::Paused);
    return;
  }
  deliver(platform_ == Qt::ApplicationActive ? AppLifecycleState::Resumed
                                             : AppLifecycleState::Inactive);
}

void AppLifecycle::deliver(AppLifecycleState state) {
  if (state == state_) return;
  // Stored before the signal, so a slot that calls state() reads the new one.
  state_ = state;
  emit changed(state);
}

}  // namespace zw::frame
