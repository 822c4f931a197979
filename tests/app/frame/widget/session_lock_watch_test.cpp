/*
 * Runs a SessionLockWatch against a real D-Bus daemon that the test starts for itself, so the
 * developer's own desktop session is not involved. One connection plays the desktop and sends
 * signals, a second is handed to the watch, and the messages between them pass through the daemon.
 * The watch turns them into calls on an AppLifecycle, whose state changes the test records and
 * compares. Delivery is asynchronous, so the test waits for each expected lock or unlock before
 * sending the next signal. A second test hands the watch a connection that never opened.
 */
#include "frame/widget/session_lock_watch.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QProcess>

#include "support/app_test_support.h"
#include "frame/widget/app_lifecycle.h"

namespace zw::frame {
namespace {

using namespace std::chrono_literals;
using apptest::waitUntil;

// The fake both returns this path and signals from it, so the session the watch looked up is the
// one that later announces its lock.
constexpr auto kSessionPath = "/org/freedesktop/login1/session/c7";

// A bus of the test's own (dbus-daemon on a socket of its own), stopped
// with the test.
class PrivateBus {
 public:
  // With --nofork the daemon stays the direct child of daemon_, so terminate() reaches it, and its
  // address arrives as one line on standard output. If it does not start, or prints nothing in
  // time, address_ stays empty, which the test checks before connecting.
  PrivateBus() {
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1")});
    if (!daemon_.waitForStarted(10000)) return;
    waitUntil([&] { return daemon_.canReadLine(); }, 10s);
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  // Qt keeps connections by name for the whole process, so each name is released here, while the
  // daemon still runs; a later connect under the same name would otherwise get the old connection
  // back.
  ~PrivateBus() {
    for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }
  const QString& address() const { return address_; }
  QDBusConnection connect(const QString& name) {
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

// logind as far as the watch needs it: the session of a process, and that
// session's "Lock" and "Unlock".
class FakeLogind : public QDBusVirtualObject {
 public:
  explicit FakeLogind(QDBusConnection bus) : bus_(bus) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // Returning false leaves the call unhandled, and Qt then answers the caller with an error.
    if (message.member() != QStringLiteral("GetSessionByPID")) return false;
    askedPid = message.arguments().value(0).toUInt();
    connection.send(
        message.createReply(QVariant::fromValue(QDBusObjectPath(QString::fromLatin1(kSessionPath)))));
    return true;
  }
  void announce(const char* member) {
    bus_.send(QDBusMessage::createSignal(QString::fromLatin1(kSessionPath),
                                         QStringLiteral("org.freedesktop.login1.Session"),
                                         QString::fromLatin1(member)));
  }
  uint askedPid = 0;

 private:
  QDBusConnection bus_;
};

// The desktop's announcements on the bus reach the application's life as
// a session locked and unlocked: each screen saver's, and logind's for this
// process's session.
TEST(SessionLockWatchTest, TheDesktopsAnnouncementsLockAndUnlockTheSession) {
  PrivateBus bus;
  ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
  QDBusConnection watched = bus.connect(QStringLiteral("watched"));
  QDBusConnection desktop = bus.connect(QStringLiteral("desktop"));
  ASSERT_TRUE(watched.isConnected());
  ASSERT_TRUE(desktop.isConnected());

  FakeLogind logind(desktop);
  ASSERT_TRUE(desktop.registerVirtualObject(QStringLiteral("/org/freedesktop/login1"), &logind));
  ASSERT_TRUE(desktop.registerService(QStringLiteral("org.freedesktop.login1")));

  AppLifecycle lifecycle;
  // Made active before the recorder is connected, so this first change does not end up in seen.
  lifecycle.onApplicationState(Qt::ApplicationActive);
  std::vector<AppLifecycleState> seen;
  QObject::connect(&lifecycle, &AppLifecycle::changed,
                   [&](AppLifecycleState state) { seen.push_back(state); });
  SessionLockWatch watch(&lifecycle);
  watch.watchScreenSavers(watched);
  watch.watchLogind(watched);
  // The session path comes in a reply, so the test goes on to logind's signals only once the watch
  // has it.
  ASSERT_TRUE(waitUntil([&] { return watch.logindSession().has_value(); }, 10s));
  EXPECT_EQ(*watch.logindSession(), QString::fromLatin1(kSessionPath));
  EXPECT_EQ(logind.askedPid, static_cast<uint>(::getpid()));

  for (const QString& saver : SessionLockWatch::screenSaverInterfaces()) {
    SCOPED_TRACE(saver.toStdString());
    seen.clear();
    // The object path follows from the interface name: org.example.Saver would give
    // /org/example/Saver. The copy is needed because replace() edits in place and saver is const.
    const QString path = QLatin1Char('/') + QString(saver).replace(QLatin1Char('.'), QLatin1Char('/'));
    QDBusMessage on = QDBusMessage::createSignal(path, saver, QStringLiteral("ActiveChanged"));
    on << true;
    desktop.send(on);
    ASSERT_TRUE(waitUntil([&] { return watch.isLocked(); }, 10s));
    QDBusMessage off = QDBusMessage::createSignal(path, saver, QStringLiteral("ActiveChanged"));
    off << false;
    desktop.send(off);
    ASSERT_TRUE(waitUntil([&] { return !watch.isLocked(); }, 10s));
    // Locking takes two steps, Inactive then Paused, while unlocking goes to Resumed in one.
    // Clearing seen each round keeps one saver's states out of the next comparison.
    EXPECT_EQ(seen, (std::vector{AppLifecycleState::Inactive, AppLifecycleState::Paused,
                                 AppLifecycleState::Resumed}));
  }

  seen.clear();
  logind.announce("Lock");
  ASSERT_TRUE(waitUntil([&] { return watch.isLocked(); }, 10s));
  logind.announce("Unlock");
  ASSERT_TRUE(waitUntil([&] { return !watch.isLocked(); }, 10s));
  EXPECT_EQ(seen, (std::vector{AppLifecycleState::Inactive, AppLifecycleState::Paused,
                               AppLifecycleState::Resumed}));

  // Another session's lock is not this one's.
  desktop.send(QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/login1/session/c9"),
                                          QStringLiteral("org.freedesktop.login1.Session"),
                                          QStringLiteral("Lock")));
  QDBusMessage unrelated = QDBusMessage::createSignal(
      QStringLiteral("/org/example/Saver"), QStringLiteral("org.example.Saver"),
      QStringLiteral("ActiveChanged"));
  unrelated << true;
  desktop.send(unrelated);
  // No change is expected, so there is no condition to wait for; the fixed span gives both signals
  // time to arrive before the check.
  apptest::spin(300ms);
  EXPECT_FALSE(watch.isLocked());
}

TEST(SessionLockWatchTest, NoBusIsNoFailure) {
  AppLifecycle lifecycle;
  SessionLockWatch watch(&lifecycle);
  // No socket exists at this address, so the connection comes back unconnected. Both watch calls
  // must accept that, leaving the session unlocked and the logind session without a value.
  const QDBusConnection none = QDBusConnection::connectToBus(
      QStringLiteral("unix:path=/nonexistent/zw-no-bus"), QStringLiteral("none"));
  watch.watchScreenSavers(none);
  watch.watchLogind(none);
  apptest::spin(100ms);
  EXPECT_FALSE(watch.isLocked());
  EXPECT_FALSE(watch.logindSession().has_value());
  QDBusConnection::disconnectFromBus(QStringLiteral("none"));
}

}  // namespace
}  // namespace zw::frame
