#include "services/lock_pin_service.h"

#include "bridge/tasks.h"
#include "common/secure_memory.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"

namespace zw::services {

using keystore::ScreenLockPin;

QCoro::Task<LockPinService::Check> LockPinService::check(std::string stored, std::string typed) {
  auto verify = [stored, typed = std::move(typed)]() mutable {
    WipeOnExit wipe(typed);
    Check check;
    check.matches = ScreenLockPin::verify(stored, typed);
    if (check.matches && ScreenLockPin::isClear(stored)) check.rehashed = ScreenLockPin::hash(typed);
    return check;
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, verify);
}

QCoro::Task<void> LockPinService::store(std::optional<std::string> pin) {
  auto write = [pin = std::move(pin)]() mutable {
    const auto preferences = config::getSharedPreferences();
    if (!pin) {
      preferences->remove(ScreenLockPin::kPrefScreenLock);
      return;
    }
    std::string hashed = ScreenLockPin::hash(*pin);
    secureWipe(*pin);
    preferences->setString(ScreenLockPin::kPrefScreenLock, std::move(hashed));
  };
  co_await bridge::Tasks::run(bridge::Lane::Pool, write);
}

}  // namespace zw::services
