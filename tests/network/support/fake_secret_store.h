/*
 * Keeps secrets in a public map, so a test can preset or inspect them without going through the
 * interface, while one flag simulates a broken store.
 */
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

#include "network/config/secret_store.h"

namespace zw::config::testing {

// A secure key store in memory; `failing` makes every call throw.
class FakeSecretStore : public SecretStore {
 public:
  void write(const std::string& key, const std::string& value) override {
    // Checked before the map is touched, so a failed write leaves the earlier value in place.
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
    // Erasing an absent key does nothing, so removing twice is no error.
    values.erase(key);
  }

  std::map<std::string, std::string> values;
  bool failing = false;
};

}  // namespace zw::config::testing
