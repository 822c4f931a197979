#pragma once

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <optional>

namespace zw::frame {

class AppLifecycle;

// Whether the desktop session is locked, as the desktop announces it over
// D-Bus, handed to an AppLifecycle (the application's unless told
// otherwise): on the session bus the screen savers' "ActiveChanged" (the
// freedesktop name and the GNOME, KDE, Xfce, MATE and Cinnamon ones), and on
// the system bus logind's "Lock" and "Unlock" of this process's own
// session. A bus that is not there is skipped: nothing here is needed for
// the wallet to run. GUI thread.
class SessionLockWatch : public QObject {
  Q_OBJECT

 public:
  // The screen savers' interfaces whose "ActiveChanged(bool)" is heard.
  static const QStringList& screenSaverInterfaces();

  explicit SessionLockWatch(AppLifecycle* lifecycle = nullptr, QObject* parent = nullptr);

  // The process's session and system buses.
  void watchDesktop();
  // Screen savers on `bus`.
  void watchScreenSavers(QDBusConnection bus);
  // logind on `bus`: asks it for this process's session, then listens to
  // that session's lock and unlock.
  void watchLogind(QDBusConnection bus);

  bool isLocked() const { return locked_; }
  // The logind session listened to, once known.
  const std::optional<QString>& logindSession() const { return session_; }

 signals:
  void lockedChanged(bool locked);

 private slots:
  // Connected by name, as D-Bus requires.
  void screenSaverActiveChanged(bool active);
  void sessionLocked();
  void sessionUnlocked();

 private:
  void set(bool locked);
  AppLifecycle& lifecycle() const;

  AppLifecycle* lifecycle_;
  bool locked_ = false;
  std::optional<QString> session_;
};

}  // namespace zw::frame
