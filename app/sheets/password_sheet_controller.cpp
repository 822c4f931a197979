/*
 * Holds the password sheet's state as a few flags, which coroutines set and face() turns into a
 * face. start() arms a two-second timer and the device check; either can mark the check done and
 * call update(), which lets advance() open the system prompt and, once that is passed, recall the
 * stored password. A refused prompt or a failed recall sets fallbackToInput_, which is never
 * cleared, so the entry face stays from then on. A password leaves through password_ and
 * finished(), to be fetched with takePassword().
 */
#include "sheets/password_sheet_controller.h"

#include <QPointer>

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "frame/defines/translations.h"
#include "frame/widget/detach.h"
#include "frame/widget/feedback.h"
#include "frame/widget/screen_lock_controller.h"
#include "services/keystore_service.h"

namespace zw::sheets {

PasswordSheetController::PasswordSheetController(Setup setup, QObject* parent)
    : QObject(parent), setup_(std::move(setup)) {
  if (!setup_.unlock) setup_.unlock = DeviceServices::deviceUnlock();
  if (!setup_.pauseScreenLock) {
    setup_.pauseScreenLock = [](bool paused) {
      return paused ? frame::ScreenLockController::screenLockPause()
                    : frame::ScreenLockController::screenLockUnPause();
    };
  }
  waitTimer_.setSingleShot(true);
  waitTimer_.setInterval(kDeviceCheckWait);
  // The timer is not stopped when the check ends first, so update() then runs once more; the flags
  // tested in advance() keep that from starting a second prompt or recall.
  connect(&waitTimer_, &QTimer::timeout, this, [this] {
    deviceCheckDone_ = true;
    update();
  });
}

PasswordSheetController::~PasswordSheetController() = default;

void PasswordSheetController::start() {
  if (started_) return;
  started_ = true;
  waitTimer_.start();
  frame::detach(deviceCheck(), "password_sheet_controller: deviceCheck");
}

QCoro::Task<void> PasswordSheetController::deviceCheck() {
  QPointer<PasswordSheetController> self(this);
  bool available = false;
  if (setup_.platformOffersDeviceUnlock && setup_.useDeviceAuthentication) {
    std::shared_ptr<DeviceUnlock> unlock = setup_.unlock;
    available = co_await unlock->hasScreenLock();
    if (!self) co_return;
  }
  // Stored before the remembered password is probed, so a timer that fires during a slow probe
  // already finds device unlock available and can open the prompt.
  deviceAuthAvailable_ = available;
  std::shared_ptr<config::RememberedPassword> remembered = setup_.remembered;
  if (remembered) {
    auto probe = [remembered] { return remembered->probe(); };
    // Into a local first: the sheet may have closed while the store was
    // asked, and its members with it.
    std::optional<std::string> key;
    try {
      key = co_await bridge::Tasks::run(bridge::Lane::Pool, probe);
    } catch (const std::exception&) {
      // The store failed: the check ends here and the timer ends the wait.
      logCaughtFailure(LogChannel::Main, "[PasswordSheet] device check : ");
      if (self) emit changed();
      co_return;
    }
    if (!self) co_return;
    storedKey_ = std::move(key);
  }
  deviceCheckDone_ = true;
  update();
}

// Waiting covers three states: the check still runs, the prompt has not been passed, or it was
// passed and there is a stored key to recall. With the prompt passed and no storedKey_, there is
// nothing to recall, hence NewAuthentication.
PasswordSheetController::Face PasswordSheetController::face() const {
  const Face entry = setup_.inputWithVerify ? Face::InputWithVerify : Face::DirectInput;
  if (!deviceCheckDone_) return Face::Waiting;
  if (!deviceAuthAvailable_ || fallbackToInput_) return entry;
  if (!authenticated_) return Face::Waiting;
  if (!storedKey_) return Face::NewAuthentication;
  return Face::Waiting;
}

// Takes at most one step per call. authenticating_ and recallStarted_ hold back a repeat while a
// step is under way; recallStarted_ is never reset, so a recall runs once per controller.
void PasswordSheetController::advance() {
  if (!deviceUnlockInPlay()) return;
  if (!authenticated_) {
    if (!authenticating_) frame::detach(localAuth(), "password_sheet_controller: localAuth");
    return;
  }
  if (storedKey_ && !recallStarted_) {
    recallStarted_ = true;
    frame::detach(recall(), "password_sheet_controller: recall");
  }
}

void PasswordSheetController::update() {
  advance();
  emit changed();
}

bool PasswordSheetController::deviceUnlockInPlay() const {
  return deviceCheckDone_ && deviceAuthAvailable_ && !fallbackToInput_;
}

QCoro::Task<void> PasswordSheetController::localAuth() {
  if (authenticating_) co_return;
  authenticating_ = true;
  QPointer<PasswordSheetController> self(this);
  // Leaving the window for the system prompt must not raise the lock after.
  const auto pauseScreenLock = setup_.pauseScreenLock;
  try {
    co_await pauseScreenLock(true);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[PasswordSheet] lock pause : ");
  }
  std::shared_ptr<DeviceUnlock> unlock = setup_.unlock;
  const bool result = co_await unlock->authenticate(frame::tr_("device_auth_reason_message"));
  try {
    // Resumed before the test of self, so the screen lock comes back even when the sheet closed
    // during the prompt.
    co_await pauseScreenLock(false);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[PasswordSheet] lock resume : ");
  }
  logPrint(LogChannel::Main, std::string("authentication : ") + (result ? "true" : "false"));
  if (!self) co_return;
  authenticated_ = result;
  // Must be set before update(): with authenticated_ and authenticating_ both false, advance()
  // would otherwise open the prompt again at once.
  if (!result) fallbackToInput_ = true;
  authenticating_ = false;
  update();
}

QCoro::Task<void> PasswordSheetController::recall() {
  QPointer<PasswordSheetController> self(this);
  std::shared_ptr<config::RememberedPassword> remembered = setup_.remembered;
  const std::string storedKey = storedKey_.value_or("");
  // The password leaves the worker in a wiped buffer only: a string handed
  // back through the task would leave copies behind as it moves.
  auto work = [remembered, storedKey]() -> std::optional<SecretBuffer> {
    std::optional<std::string> recalled = remembered->recall(storedKey);
    if (!recalled) return std::nullopt;
    const WipeOnExit wipe(*recalled);
    return SecretBuffer(*recalled);
  };
  std::optional<SecretBuffer> password;
  if (remembered) {
    try {
      password = co_await bridge::Tasks::run(bridge::Lane::Keystore, work);
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "[PasswordSheet] recall : ");
    }
  }
  if (!self) co_return;
  if (password) {
    password_ = std::move(password);
    emit finished();
    co_return;
  }
  fallbackToInput_ = true;
  authenticated_ = false;
  update();
}

bool PasswordSheetController::canEnter(const QString& text, int minimumLength) {
  // Characters as a person counts them, as the export counts a file's
  // password: a character beyond the first plane is one, not two halves.
  qsizetype characters = 0;
  // Three letters and one emoji outside the first plane are five code units, but the low surrogate
  // is skipped, so they count as four and meet a minimum of four.
  for (const QChar c : text) {
    if (!c.isLowSurrogate()) ++characters;
  }
  return characters >= std::max(minimumLength, 1);
}

bool PasswordSheetController::verifyPassword(const QString& first, const QString& confirmation,
                                             int minimumLength) {
  return canEnter(first, minimumLength) && canEnter(confirmation, minimumLength) &&
         first == confirmation;
}

void PasswordSheetController::deliver(SecretBuffer password) {
  // Stored before the signal, because a directly connected slot may call takePassword() while
  // finished() is being emitted.
  password_ = std::move(password);
  emit finished();
}

QCoro::Task<bool> PasswordSheetController::registerAndDeliver(SecretBuffer password) {
  QPointer<PasswordSheetController> self(this);
  // The worker gets its own clone, shared so that it lives as long as the task needs it; the
  // original stays in this coroutine for deliver().
  auto secret = std::make_shared<SecretBuffer>(password.clone());
  std::shared_ptr<config::RememberedPassword> remembered = setup_.remembered;
  // Stays empty when the try block fails. Empty equals neither result tested below, so the answer
  // is then false and no toast is shown.
  std::optional<config::RememberedPassword::Registration> outcome;
  {
    frame::ProgressScope progress(frame::tr_("wallet_send_input_password_check"));
    try {
      // The wallet's first keystore (lowest priority value) decides whether
      // a password may be remembered.
      const std::vector<keystore::Keystore> keystores = co_await services::KeystoreService::list();
      if (keystores.empty()) throw std::runtime_error("no keystore.");
      auto work = [remembered, secret, first = keystores.front()] {
        if (!remembered) throw std::runtime_error("no store.");
        return secret->withString(
            [&](const std::string& text) { return remembered->remember(text, first); });
      };
      outcome = co_await bridge::Tasks::run(bridge::Lane::Keystore, work);
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "[PasswordSheet] register : ");
    }
  }
  if (outcome == config::RememberedPassword::Registration::WrongPassword) {
    frame::Feedback::instance().showError(frame::tr_("wallet_send_input_password_check_error"),
                                          std::chrono::seconds(1));
  }
  // If the sheet closed meanwhile, the password may have been remembered, yet the answer is false
  // because there is no controller left to deliver it.
  if (!self || outcome != config::RememberedPassword::Registration::Remembered) co_return false;
  deliver(std::move(password));
  co_return true;
}

std::optional<SecretBuffer> PasswordSheetController::takePassword() {
  std::optional<SecretBuffer> taken = std::move(password_);
  // Moving from an optional leaves it engaged with a moved-from value; the reset makes a second
  // call return nothing.
  password_.reset();
  return taken;
}

}  // namespace zw::sheets
