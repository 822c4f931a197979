#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "network/support/fake_secret_store.h"
#include "sheets/device_unlock.h"

namespace zw::sheets::testing {

using config::testing::FakeSecretStore;

// A phone's device authentication: a screen lock or not, and the answer the
// person gives to each prompt.
class FakeDeviceUnlock : public DeviceUnlock {
 public:
  QCoro::Task<bool> hasScreenLock() override { co_return screenLock; }
  QCoro::Task<bool> authenticate(QString reason) override {
    ++prompts;
    lastReason = reason;
    co_return accept;
  }

  bool screenLock = true;
  bool accept = true;
  int prompts = 0;
  QString lastReason;
};

}  // namespace zw::sheets::testing
