#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "common/secure_memory.h"
#include "keystore/password_rule.h"
#include "network/config/remembered_password.h"
#include "sheets/device_unlock.h"

namespace zw::sheets {

// The state of the password sheet: which face it shows, device unlock with
// the remembered password, and the password it hands back. It never checks
// a typed password itself (the caller does), except when the person
// registers one for device unlock. The password it holds is wiped when it is
// taken or when the controller goes (it lives in a SecretBuffer).
class PasswordSheetController : public QObject {
  Q_OBJECT

 public:
  enum class Face { Waiting, DirectInput, InputWithVerify, NewAuthentication };

  struct Setup {
    Setup() = default;
    bool useDeviceAuthentication = false;
    bool inputWithVerify = false;
    // The fewest characters a password may have (the send's rule by default;
    // a keystore file from elsewhere may carry a shorter one).
    int minimumLength = kMinimumLength;
    bool platformOffersDeviceUnlock = false;
    std::shared_ptr<DeviceUnlock> unlock;
    std::shared_ptr<config::RememberedPassword> remembered;
    // Pauses (true) or resumes (false) the screen lock around the system
    // prompt; the screen lock's own switch unless given.
    std::function<QCoro::Task<void>(bool paused)> pauseScreenLock;
  };

  static constexpr int kMinimumLength = int(keystore::kMinimumPasswordLength);
  static constexpr std::chrono::milliseconds kDeviceCheckWait{2000};

  explicit PasswordSheetController(Setup setup, QObject* parent = nullptr);
  ~PasswordSheetController() override;

  // Starts the device check and the timer that ends the waiting face even
  // when the check hangs. Call once.
  void start();

  // The face to show now. Only reads the state: the device prompt and the
  // recall are started when the state changes, never from here, because a
  // step that ends at once would emit changed() while the view is still
  // asking and the view would then keep the stale answer.
  Face face() const;
  // Whether device unlock is what the sheet is doing (its title icon).
  bool deviceUnlockInPlay() const;

  // The entry rules: `minimumLength` characters at least (four unless the
  // setup says otherwise); two entries equal as well.
  static bool canEnter(const QString& text, int minimumLength = kMinimumLength);
  static bool verifyPassword(const QString& first, const QString& confirmation,
                             int minimumLength = kMinimumLength);
  int minimumLength() const { return setup_.minimumLength; }

  // Hands `password` over as the sheet's result (then finished()).
  void deliver(SecretBuffer password);
  // The new-authentication face's enter: checks the password against the
  // wallet's first keystore and remembers it; true when it did (and the
  // password was delivered). A wrong password shows its toast.
  QCoro::Task<bool> registerAndDeliver(SecretBuffer password);

  // The delivered password, once; nothing when none was delivered.
  std::optional<SecretBuffer> takePassword();

 signals:
  void changed();
  // A password was delivered: the sheet closes.
  void finished();

 private:
  QCoro::Task<void> deviceCheck();
  QCoro::Task<void> localAuth();
  QCoro::Task<void> recall();
  // Starts the device prompt or the recall when the state calls for one.
  void advance();
  // advance(), then tells the view.
  void update();

  Setup setup_;
  QTimer waitTimer_;
  bool deviceAuthAvailable_ = false;
  bool authenticated_ = false;
  std::optional<std::string> storedKey_;
  bool recallStarted_ = false;
  bool deviceCheckDone_ = false;
  bool fallbackToInput_ = false;
  bool authenticating_ = false;
  bool started_ = false;
  std::optional<SecretBuffer> password_;
};

}  // namespace zw::sheets
