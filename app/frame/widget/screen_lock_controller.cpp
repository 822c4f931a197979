#include "frame/widget/screen_lock_controller.h"

#include <QPointer>
#include <algorithm>

#include "bridge/session.h"
#include "bridge/tasks.h"
#include "common/log.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "services/lock_pin_service.h"
#include "services/wallet_data_service.h"

namespace zw::frame {
namespace {

using keystore::ScreenLockPin;

using bridge::Lane;
using bridge::Tasks;

QCoro::Task<void> writeInstant(const char* key, bool value) {
  co_await services::WalletDataService::setInstantValue(key, value ? "true" : "false");
}

}  // namespace

ScreenLockController::ScreenLockController(QObject* parent) : QObject(parent) {}

ScreenLockController::~ScreenLockController() = default;

void ScreenLockController::start() {
  logPrint(LogChannel::Main, "[ScreenLockWidget] initState");
  connect(&AppLifecycle::instance(), &AppLifecycle::changed, this,
          &ScreenLockController::onLifecycle);
  connect(&bridge::Session::instance(), &bridge::Session::configurationReset, this,
          &ScreenLockController::watch);
  watch();
  needLock_ = true;
  showScreenLock();
}

void ScreenLockController::watch() {
  launchWatch_ = {};
  pauseWatch_ = {};
  using services::WalletDataService;
  try {
    launchWatch_ = WalletDataService::watchInstantValue(
        this, kInstantScreenLock, [this](const std::optional<std::string>& value) {
          if (!value) return;
          isLaunched_ = *value == "true";
          showScreenLock();
          emit changed();
        });
    pauseWatch_ = WalletDataService::watchInstantValue(
        this, kInstantScreenLockPause, [this](const std::optional<std::string>& value) {
          if (!value) return;
          isPaused_ = *value == "true";
          emit changed();
        });
  } catch (const std::exception&) {
    // No configuration yet: the reset that makes one watches again.
    logCaughtFailure(LogChannel::Main, "[ScreenLockWidget] nothing to watch yet : ");
  }
}

std::optional<std::string> ScreenLockController::storedPin() {
  try {
    return config::getSharedPreferences()->getString(ScreenLockPin::kPrefScreenLock);
  } catch (const std::exception&) {
    return std::nullopt;  // no preferences yet: no PIN
  }
}

void ScreenLockController::showScreenLock() {
  const auto pin = storedPin();
  if (!isLaunched_ || !needLock_ || !pin || pin->empty()) return;
  if (!isLaunched_ || isPaused_) return;
  pinLength_ = ScreenLockPin::length(*pin).value_or(static_cast<int>(pin->size()));
  readAttempts();
  locked_ = true;
  emit changed();
}

void ScreenLockController::launch() {
  isLaunched_ = true;
  showScreenLock();
  emit changed();
}

void ScreenLockController::readAttempts() {
  const services::LockPinService::Attempts stored = services::LockPinService::attempts();
  // Never fewer than this run has counted: the entry may be older.
  if (stored.failures < failures_) return;
  failures_ = stored.failures;
  retryAt_ = services::LockPinService::retryAtAsOf(stored, clock_());
}

void ScreenLockController::unlock() {
  locked_ = false;
  needLock_ = false;
  failures_ = 0;
  retryAt_.reset();
  emit changed();
}

std::chrono::milliseconds ScreenLockController::remainingDelay() const {
  if (!retryAt_) return std::chrono::milliseconds(0);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*retryAt_ - clock_());
  return std::max(left, std::chrono::milliseconds(0));
}

QCoro::Task<bool> ScreenLockController::submit(SecretBuffer pin) {
  if (!locked_ || checking_ || remainingDelay().count() > 0) co_return false;
  const auto stored = storedPin();
  if (!stored) {
    // The PIN was removed while the pad showed: nothing left to check.
    unlock();
    co_return true;
  }
  checking_ = true;
  emit changed();
  QPointer<ScreenLockController> self(this);
  services::LockPinService::Check outcome;
  try {
    outcome = co_await services::LockPinService::check(*stored, std::move(pin));
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[ScreenLockWidget] check failed : ");
  }
  if (!self) co_return false;
  if (!outcome.matches) {
    // Counted where a restart finds it before the pad says "wrong": ending
    // the program then gains no guess. Still checking meanwhile.
    const auto counted = services::LockPinService::afterWrong({failures_, retryAt_}, clock_());
    failures_ = counted.failures;
    retryAt_ = counted.retryAt;
    try {
      co_await services::LockPinService::storeAttempts({failures_, retryAt_});
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[ScreenLockWidget] storing the attempts failed : ");
    }
    if (!self) co_return false;
    checking_ = false;
    emit rejected();
    emit changed();
    co_return false;
  }
  if (failures_ > 0) {
    try {
      co_await services::LockPinService::storeAttempts({});
    } catch (...) {
      logCaughtFailure(LogChannel::Main, "[ScreenLockWidget] clearing the attempts failed : ");
    }
    if (!self) co_return true;
  }
  if (outcome.rehashed) {
    // A clear PIN from an older file gives way to its hash. Still checking
    // meanwhile: a second submit cannot start a second write.
    auto store = [hashed = std::move(*outcome.rehashed)] {
      config::getSharedPreferences()->setString(ScreenLockPin::kPrefScreenLock, hashed);
    };
    try {
      co_await Tasks::run(Lane::Preferences, store);
    } catch (const std::exception&) {
      // The clear PIN stays and still unlocks; the next unlock tries again.
      logCaughtFailure(LogChannel::Main, "[ScreenLockWidget] storing the PIN hash failed : ");
    }
    if (!self) co_return true;
  }
  checking_ = false;
  unlock();
  co_return true;
}

void ScreenLockController::onLifecycle(AppLifecycleState state) {
  logPrint(LogChannel::Main,
           "[ScreenLockWidget] didChangeAppLifecycleState : " + lifecycleText(state).toStdString());
  switch (state) {
    case AppLifecycleState::Paused:
      // Out of sight (minimised, hidden, the session locked): the lock goes
      // up now, so the wallet never shows when the window comes back. A
      // system dialog the wallet opened itself is no leaving.
      needLock_ = !isPaused_;
      if (needLock_) showScreenLock();
      emit changed();
      break;
    case AppLifecycleState::Resumed:
    case AppLifecycleState::Inactive:
      // Another program taking the focus for a while is no reason to ask
      // for the PIN again.
    case AppLifecycleState::Detached:
      break;
  }
}

QCoro::Task<void> ScreenLockController::setLaunchState(bool launch) {
  co_await writeInstant(kInstantScreenLock, launch);
}

QCoro::Task<void> ScreenLockController::screenLockPause() {
  co_await writeInstant(kInstantScreenLockPause, true);
}

QCoro::Task<void> ScreenLockController::screenLockUnPause() {
  co_await writeInstant(kInstantScreenLockPause, false);
}

QCoro::Task<void> ScreenLockController::onDeviceScreenFilter() { co_return; }

}  // namespace zw::frame
