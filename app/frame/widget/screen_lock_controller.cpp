#include "frame/widget/screen_lock_controller.h"

#include <QPointer>
#include <algorithm>

#include "bridge/gui_executor.h"
#include "bridge/session.h"
#include "bridge/tasks.h"
#include "database/db_config.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"
#include "network/config/log_print.h"
#include "services/lock_pin_service.h"

namespace zw::frame {
namespace {

using keystore::ScreenLockPin;

using bridge::Lane;
using bridge::Tasks;

QCoro::Task<void> writeInstant(const char* key, bool value) {
  auto memory = db::memoryDb();
  auto write = [memory, key, value] {
    memory->instantValue().insertOrUpdate(db::InstantValueData(key, value ? "true" : "false"));
  };
  co_await Tasks::run(Lane::Pool, write);
}

}  // namespace

ScreenLockController::ScreenLockController(QObject* parent) : QObject(parent) {}

ScreenLockController::~ScreenLockController() = default;

void ScreenLockController::start() {
  config::logPrint("[ScreenLockWidget] initState");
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
  watched_.reset();
  try {
    watched_ = db::memoryDb();
  } catch (const std::exception& e) {
    // No configuration yet: the reset that makes one watches again.
    config::logPrint(std::string("[ScreenLockWidget] nothing to watch yet : ") + e.what());
    return;
  }
  launchWatch_ = watched_->getInstantValue(kInstantScreenLock)
                     .watchSingleOrNull(bridge::guiExecutor(this),
                                        [this](const std::optional<db::InstantValueData>& row) {
                                          if (!row || !row->instValue) return;
                                          isLaunched_ = *row->instValue == "true";
                                          showScreenLock();
                                          emit changed();
                                        });
  pauseWatch_ = watched_->getInstantValue(kInstantScreenLockPause)
                    .watchSingleOrNull(bridge::guiExecutor(this),
                                       [this](const std::optional<db::InstantValueData>& row) {
                                         if (!row || !row->instValue) return;
                                         isPaused_ = *row->instValue == "true";
                                         emit changed();
                                       });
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
  locked_ = true;
  emit changed();
}

void ScreenLockController::unlock() {
  locked_ = false;
  needLock_ = false;
  failures_ = 0;
  retryAt_.reset();
  emit changed();
}

std::chrono::milliseconds ScreenLockController::delayAfter(int failures) {
  if (failures < kFreeAttempts) return std::chrono::milliseconds(0);
  const int doublings = std::min(failures - kFreeAttempts, 16);
  const std::chrono::milliseconds delay = std::chrono::seconds(1) * (int64_t{1} << doublings);
  return std::min<std::chrono::milliseconds>(delay, kLongestDelay);
}

std::chrono::milliseconds ScreenLockController::remainingDelay() const {
  if (!retryAt_) return std::chrono::milliseconds(0);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*retryAt_ - clock_());
  return std::max(left, std::chrono::milliseconds(0));
}

QCoro::Task<bool> ScreenLockController::submit(QString pin) {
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
  std::string typed = pin.toStdString();
  pin.fill(QChar(u'0'));
  services::LockPinService::Check outcome;
  try {
    outcome = co_await services::LockPinService::check(*stored, std::move(typed));
  } catch (const std::exception& e) {
    config::logPrint(std::string("[ScreenLockWidget] check failed : ") + e.what());
  }
  if (!self) co_return false;
  checking_ = false;
  if (outcome.matches) {
    // A clear PIN from an older file gives way to its hash.
    if (outcome.rehashed) {
      try {
        config::getSharedPreferences()->setString(ScreenLockPin::kPrefScreenLock, *outcome.rehashed);
      } catch (const std::exception& e) {
        // The clear PIN stays and still unlocks; the next unlock tries again.
        config::logPrint(std::string("[ScreenLockWidget] storing the PIN hash failed : ") +
                         e.what());
      }
    }
    unlock();
    co_return true;
  }
  ++failures_;
  const auto delay = delayAfter(failures_);
  if (delay.count() > 0) retryAt_ = clock_() + delay;
  emit rejected();
  emit changed();
  co_return false;
}

void ScreenLockController::onLifecycle(AppLifecycleState state) {
  config::logPrint("[ScreenLockWidget] didChangeAppLifecycleState : " +
                   lifecycleText(state).toStdString());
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
