#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <memory>
#include <optional>
#include <string>

#include "network/config/secret_store.h"

namespace zw::config {
class RememberedPassword;
}

namespace zw::sheets {

// The operating system's device authentication (biometrics or the device's
// own credential). The password sheet offers it only where the platform has
// one and the device is protected by a screen lock; otherwise a password is
// typed.
class DeviceUnlock {
 public:
  virtual ~DeviceUnlock() = default;
  // Whether the device is protected by a screen lock (a PIN, a pattern, a
  // password or a passcode). False where the platform has no such service.
  virtual QCoro::Task<bool> hasScreenLock() = 0;
  // Asks the person to confirm it is them, showing `reason`. True when they
  // did; a refusal, a cancel and an error are all false.
  virtual QCoro::Task<bool> authenticate(QString reason) = 0;
};

// The operating system's secure key store (the core's port).
using config::SecretStore;

// The ports the program runs with. This desktop build has no device
// authentication and no secure key store of the system: the defaults answer
// "no screen lock" and "no store", so every password is typed. Tests and
// platforms that have them install their own.
class DeviceServices {
 public:
  static std::shared_ptr<DeviceUnlock> deviceUnlock();
  static std::shared_ptr<SecretStore> secretStore();  // null: none
  // The password remembered for device unlock, kept in the application's
  // preferences under a key in the installed store.
  static std::shared_ptr<config::RememberedPassword> rememberedPassword();
  static void install(std::shared_ptr<DeviceUnlock> unlock, std::shared_ptr<SecretStore> store);
  // Whether the platform may offer device unlock at all.
  static bool platformOffersDeviceUnlock();
  static void setPlatformOffersDeviceUnlock(bool offers);
};

}  // namespace zw::sheets
