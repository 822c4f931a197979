#include "services/lock_pin_service.h"

#include "bridge/tasks.h"
#include "common/secure_memory.h"
#include "keystore/screen_lock_pin.h"
#include "network/config/configuration.h"

namespace zw::services {

using keystore::ScreenLockPin;

QCoro::Task<LockPinService::Check> LockPinService::check(std::string stored, SecretBuffer typed) {
  auto pin = std::make_shared<const SecretBuffer>(std::move(typed));
  auto verify = [stored = std::move(stored), pin] {
    return pin->withString([&](const std::string& text) {
      Check check;
      check.matches = ScreenLockPin::verify(stored, text);
      if (check.matches && ScreenLockPin::isClear(stored)) check.rehashed = ScreenLockPin::hash(text);
      return check;
    });
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, verify);
}

QCoro::Task<void> LockPinService::store(std::optional<SecretBuffer> pin) {
  std::shared_ptr<const SecretBuffer> typed;
  if (pin) typed = std::make_shared<const SecretBuffer>(std::move(*pin));
  pin.reset();
  auto write = [typed] {
    const auto preferences = config::getSharedPreferences();
    if (!typed) {
      preferences->remove(ScreenLockPin::kPrefScreenLock);
      return;
    }
    std::string hashed =
        typed->withString([](const std::string& text) { return ScreenLockPin::hash(text); });
    preferences->setString(ScreenLockPin::kPrefScreenLock, std::move(hashed));
  };
  co_await bridge::Tasks::run(bridge::Lane::Preferences, write);
}

}  // namespace zw::services
