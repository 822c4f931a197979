#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "sheets/device_unlock.h"

namespace zw::sheets::testing {

// A secure key store in memory; `failing` makes every call throw.
class FakeSecretStore : public SecretStore {
 public:
  void write(const std::string& key, const std::string& value) override {
    if (failing) throw std::runtime_error("store failed");
    values[key] = value;
  }
  std::optional<std::string> read(const std::string& key) override {
    if (failing) throw std::runtime_error("store failed");
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  void remove(const std::string& key) override {
    if (failing) throw std::runtime_error("store failed");
    values.erase(key);
  }

  std::map<std::string, std::string> values;
  bool failing = false;
};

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
