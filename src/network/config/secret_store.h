#pragma once

#include <optional>
#include <string>

namespace zw::config {

// The operating system's secure key store: short secrets by key. Every call
// may throw when the store fails.
class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual void write(const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::string> read(const std::string& key) = 0;
  virtual void remove(const std::string& key) = 0;
};

}  // namespace zw::config
