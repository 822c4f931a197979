#pragma once

#include <optional>
#include <string>

#include "common/json_reader.h"

namespace zw::net {

// What the history updater asks the explorer for: a wallet's own ("ZOR")
// transactions or its transfers on one token contract ("ZTK"), newest first
// down to the newest one it already holds.
class ClientRequest {
 public:
  static constexpr int kSize = 100;

  ClientRequest(std::optional<std::string> latestHash, std::string zorId, std::string type,
                std::optional<std::string> ztkAddress = std::nullopt);

  const std::string& type() const { return type_; }
  const std::string& zorId() const { return zorId_; }
  const std::optional<std::string>& ztkAddress() const { return ztkAddress_; }
  const std::optional<std::string>& latestHash() const { return latestHash_; }
  int size() const { return size_; }

  // For the log: {"type", "zorId", "ztkAddress", "latestHash", "size"}.
  Json toJson() const;

 private:
  std::string type_;
  std::string zorId_;
  std::optional<std::string> ztkAddress_;
  std::optional<std::string> latestHash_;
  int size_ = kSize;
};

}  // namespace zw::net
