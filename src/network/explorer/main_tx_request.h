#pragma once

#include <string>
#include <string_view>

#include "common/json_reader.h"
#include "network/explorer/network_channel.h"

namespace zw::net {

// One main-chain transaction by its hash.
class MainTxRequest {
 public:
  explicit MainTxRequest(std::string txHash) : txHash_(std::move(txHash)) {}

  // `origin` is the explorer's scheme and host ("https://host[:port]"). The
  // hash comes from a reply, so it is encoded as one path segment.
  std::string toRequestUrl(std::string_view origin) const;
  // On the explorer host of the channel.
  std::string toRequestUrl(NetworkChannel channel) const;
  // {"txHash"}
  Json toJson() const;

  const std::string& txHash() const { return txHash_; }

 private:
  std::string txHash_;
};

}  // namespace zw::net
