/*
 * Keeps the program's device ports in one process-wide record guarded by a mutex. Getters return
 * shared pointers, so a caller keeps a working port even if install replaces it meanwhile.
 */
#include "sheets/device_unlock.h"

#include <mutex>

#include "network/config/remembered_password.h"
#include "network/config/shared_preferences.h"

namespace zw::sheets {
namespace {

class NoDeviceUnlock : public DeviceUnlock {
 public:
  QCoro::Task<bool> hasScreenLock() override { co_return false; }
  QCoro::Task<bool> authenticate(QString) override { co_return false; }
};

struct Installed {
  std::mutex mutex;
  std::shared_ptr<DeviceUnlock> unlock = std::make_shared<NoDeviceUnlock>();
  std::shared_ptr<SecretStore> store;
  // Only phones have a device-authentication service the wallet uses.
  bool platformOffers = false;
};

Installed& installed() {
  // Built on first use, which C++ makes thread-safe and independent of the order of static
  // initialisation.
  static Installed value;
  return value;
}

}  // namespace

std::shared_ptr<DeviceUnlock> DeviceServices::deviceUnlock() {
  const std::lock_guard lock(installed().mutex);
  return installed().unlock;
}

std::shared_ptr<SecretStore> DeviceServices::secretStore() {
  const std::lock_guard lock(installed().mutex);
  return installed().store;
}

std::shared_ptr<config::RememberedPassword> DeviceServices::rememberedPassword() {
  // secretStore() takes the mutex itself, so this function must not hold it: std::mutex cannot be
  // locked twice by one thread.
  return std::make_shared<config::RememberedPassword>(config::SharedPreferences::getInstance(),
                                                      secretStore());
}

void DeviceServices::install(std::shared_ptr<DeviceUnlock> unlock,
                             std::shared_ptr<SecretStore> store) {
  const std::lock_guard lock(installed().mutex);
  // Passing null restores the default; platformOffers is not touched and has its own setter.
  installed().unlock = unlock ? std::move(unlock) : std::make_shared<NoDeviceUnlock>();
  installed().store = std::move(store);
}

bool DeviceServices::platformOffersDeviceUnlock() {
  const std::lock_guard lock(installed().mutex);
  return installed().platformOffers;
}

void DeviceServices::setPlatformOffersDeviceUnlock(bool offers) {
  const std::lock_guard lock(installed().mutex);
  installed().platformOffers = offers;
}

}  // namespace zw::sheets
