/*
 * Follows Qt's application state and emits a signal when the resulting lifecycle state differs
 * from the last one. Platform changes enter at onApplicationState, which picks the steps, and
 * leave through deliver, which drops repeats. Start, focus lost, focus back gives a silent
 * Resumed, then Inactive and Resumed, both signalled.
 */
#include "widget/app_lifecycle.h"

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
    // The QGuiApplication must exist before the first call: this block runs once, and without one
    // the object stays unconnected.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
      connect(app, &QGuiApplication::applicationStateChanged, made,
              &AppLifecycle::onApplicationState);
      // The signal tells only of changes, so the state already reached is read here.
      made->onApplicationState(app->applicationState());
    }
    return made;
  }();
  return *lifecycle;
}

void AppLifecycle::onApplicationState(Qt::ApplicationState state) {
  switch (state) {
    case Qt::ApplicationActive:
      if (!activeOnce_) {
        activeOnce_ = true;
        // Set without deliver, so observers hear nothing of the first activation.
        state_ = AppLifecycleState::Resumed;
        return;
      }
      deliver(AppLifecycleState::Resumed);
      return;
    case Qt::ApplicationInactive:
      deliver(AppLifecycleState::Inactive);
      return;
    case Qt::ApplicationHidden:
    case Qt::ApplicationSuspended:
      // A resumed application passes through inactive on its way out.
      if (state_ == AppLifecycleState::Resumed) deliver(AppLifecycleState::Inactive);
      deliver(AppLifecycleState::Paused);
      return;
  }
}

void AppLifecycle::deliver(AppLifecycleState state) {
  if (state == state_) return;
  state_ = state;
  emit changed(state);
}

}  // namespace zw::frame
