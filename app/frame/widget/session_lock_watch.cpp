/*
 * Turns lock announcements from D-Bus into one flag and passes its changes on to the lifecycle and
 * to lockedChanged listeners. Screen saver signals are subscribed to at once; logind is first
 * asked, without blocking, for the session's path, and its signals are connected when the reply
 * arrives. Both sources end in set(), which drops repeats and lets the latest announcement win.
 */
#include "frame/widget/session_lock_watch.h"

#include <unistd.h>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

#include "common/log.h"
#include "frame/widget/app_lifecycle.h"

namespace zw::frame {
namespace {

constexpr auto kLogindService = "org.freedesktop.login1";
constexpr auto kLogindPath = "/org/freedesktop/login1";
constexpr auto kLogindManager = "org.freedesktop.login1.Manager";
constexpr auto kLogindSession = "org.freedesktop.login1.Session";

}  // namespace

const QStringList& SessionLockWatch::screenSaverInterfaces() {
  static const QStringList names = {
      QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("org.gnome.ScreenSaver"),
      QStringLiteral("org.kde.screensaver"),         QStringLiteral("org.xfce.ScreenSaver"),
      QStringLiteral("org.mate.ScreenSaver"),        QStringLiteral("org.cinnamon.ScreenSaver"),
  };
  return names;
}

SessionLockWatch::SessionLockWatch(AppLifecycle* lifecycle, QObject* parent)
    : QObject(parent), lifecycle_(lifecycle) {}

AppLifecycle& SessionLockWatch::lifecycle() const {
  // Looked up on each use, so the application's instance is not touched before the first change
  // when none was given.
  return lifecycle_ ? *lifecycle_ : AppLifecycle::instance();
}

void SessionLockWatch::watchDesktop() {
  watchScreenSavers(QDBusConnection::sessionBus());
  watchLogind(QDBusConnection::systemBus());
}

void SessionLockWatch::watchScreenSavers(QDBusConnection bus) {
  if (!bus.isConnected()) return;
  for (const QString& interface : screenSaverInterfaces()) {
    // Any sender and any path: each desktop publishes its own.
    bus.connect(QString(), QString(), interface, QStringLiteral("ActiveChanged"), this,
                SLOT(screenSaverActiveChanged(bool)));
  }
}

void SessionLockWatch::watchLogind(QDBusConnection bus) {
  if (!bus.isConnected()) return;
  QDBusMessage ask = QDBusMessage::createMethodCall(
      QString::fromLatin1(kLogindService), QString::fromLatin1(kLogindPath),
      QString::fromLatin1(kLogindManager), QStringLiteral("GetSessionByPID"));
  // D-Bus arguments are typed by their C++ type: the signed pid_t would go out as "i", while
  // GetSessionByPID takes a "u".
  ask << static_cast<uint>(::getpid());
  // The wait is at most 2000 ms and holds up nothing. As a child of this object, the watcher goes
  // with it if no reply has come.
  auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(ask, 2000), this);
  connect(watcher, &QDBusPendingCallWatcher::finished, this,
          [this, bus](QDBusPendingCallWatcher* finished) mutable {
            const QDBusPendingReply<QDBusObjectPath> reply = *finished;
            // Deferred, since the watcher is still emitting; `reply` holds its own copy of the
            // result.
            finished->deleteLater();
            if (reply.isError()) {
              // No logind, or a process outside any session.
              logCaughtFailure(LogChannel::Main, "[SessionLockWatch] no logind session : ",
                               reply.error().message().toStdString());
              return;
            }
            const QString path = reply.value().path();
            session_ = path;
            const QString service = QString::fromLatin1(kLogindService);
            const QString interface = QString::fromLatin1(kLogindSession);
            bus.connect(service, path, interface, QStringLiteral("Lock"), this,
                        SLOT(sessionLocked()));
            bus.connect(service, path, interface, QStringLiteral("Unlock"), this,
                        SLOT(sessionUnlocked()));
          });
}

void SessionLockWatch::screenSaverActiveChanged(bool active) { set(active); }

void SessionLockWatch::sessionLocked() { set(true); }

void SessionLockWatch::sessionUnlocked() { set(false); }

void SessionLockWatch::set(bool locked) {
  logPrint(LogChannel::Main,
           std::string("[SessionLockWatch] session ") + (locked ? "locked" : "unlocked"));
  // One lock may be announced by both a screen saver and logind: the second is logged but goes no
  // further.
  if (locked == locked_) return;
  // Stored before anyone is told, so isLocked() already gives the new value inside the handlers.
  locked_ = locked;
  lifecycle().onSessionLocked(locked);
  emit lockedChanged(locked);
}

}  // namespace zw::frame
