#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "common/secure_memory.h"
#include "frame/widget/app_lifecycle.h"
#include "services/lock_pin_service.h"
#include "services/subscription.h"

namespace zw::frame {

// The screen lock's state, without widgets. Its states:
//
//   disarmed        launched false                    nothing shown
//   armed, unlocked launched, not due, not locked     nothing shown
//   armed, due      launched, due, not locked         nothing shown yet
//   locked          locked                            the PIN pad over the veil
//
// Start: due. Arming ("screen_lock" = "true", written when the wallet
// opens) makes a due lock show, when a PIN is set and no system dialog is
// open ("screen_lock_pause"). The application going out of sight (paused:
// its window minimised or hidden, the desktop session locked) makes the
// lock due and shows it at once, unless a system dialog is open (then it
// clears it, so returning from the dialog shows no lock). Losing the focus
// to another program (inactive) and getting it back change nothing. A
// correct PIN unlocks. Disarming leaves a shown pad until it is unlocked.
//
// Wrong PINs are answered with a growing wait: after the third wrong PIN in
// a row the pad takes the next one only after 1 s, then 2 s, 4 s and so on,
// at most 5 minutes; a correct PIN clears the count. The count and the end
// of the wait are kept beside the PIN's hash (LockPinService::Attempts)
// before a wrong PIN is answered, and read each time the pad goes up, so a
// restart gives no fresh guesses; the wait runs on the wall clock. An end
// further away than the longest wait (the clock set back, the file
// changed) is taken as the wait the count earns from now.
//
// The flags live in the memory database, which every configuration reset
// replaces: the controller watches the new one after each reset.
class ScreenLockController : public QObject {
  Q_OBJECT

 public:
  // The wall clock: a wait outlives the process.
  using Clock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr const char* kInstantScreenLock = "screen_lock";
  static constexpr const char* kInstantScreenLockPause = "screen_lock_pause";
  static constexpr int kFreeAttempts = services::LockPinService::kFreeAttempts;
  static constexpr std::chrono::seconds kLongestDelay = services::LockPinService::kLongestDelay;

  explicit ScreenLockController(QObject* parent = nullptr);
  ~ScreenLockController() override;

  // Due, watching the flags, and shown when the flags say so.
  void start();
  void setClock(Clock clock) { clock_ = std::move(clock); }

  bool needLock() const { return needLock_; }
  bool isLaunched() const { return isLaunched_; }
  bool isPaused() const { return isPaused_; }
  bool isLocked() const { return locked_; }
  // Digits of the PIN the shown pad asks for.
  int pinLength() const { return pinLength_; }
  int failures() const { return failures_; }
  // How long the pad still refuses a PIN; zero when it takes one.
  std::chrono::milliseconds remainingDelay() const;
  bool isChecking() const { return checking_; }

  // The wait after `failures` wrong PINs in a row.
  static std::chrono::milliseconds delayAfter(int failures) {
    return services::LockPinService::delayAfter(failures);
  }

  // A PIN typed on the pad: true when it unlocked. Refused at once, without
  // counting, while a wait runs or another check is under way.
  QCoro::Task<bool> submit(SecretBuffer pin);
  void onLifecycle(AppLifecycleState state);

  // The launch a screen has just written (setLaunchState(true)), taken now
  // rather than when the instant value's watch reports it, so that the
  // screen the launch opens finds the lock already up.
  void launch();

  // Instant values written by other screens.
  static QCoro::Task<void> setLaunchState(bool launch);
  static QCoro::Task<void> screenLockPause();
  static QCoro::Task<void> screenLockUnPause();
  // The platform's privacy screen follows whether a PIN is set; a desktop
  // has none, so nothing happens here.
  static QCoro::Task<void> onDeviceScreenFilter();

 signals:
  void changed();
  // A PIN was wrong.
  void rejected();

 private:
  void watch();
  void showScreenLock();
  void unlock();
  void readAttempts();
  static std::optional<std::string> storedPin();

  bool needLock_ = false;
  bool isLaunched_ = false;
  bool isPaused_ = false;
  bool locked_ = false;
  bool checking_ = false;
  int pinLength_ = 0;
  int failures_ = 0;
  std::optional<std::chrono::system_clock::time_point> retryAt_;
  Clock clock_ = [] { return std::chrono::system_clock::now(); };
  // Last: they end before the fields their callbacks touch, the watched
  // database after them.
  services::Subscription launchWatch_;
  services::Subscription pauseWatch_;
};

}  // namespace zw::frame
