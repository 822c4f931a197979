#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/json_reader.h"
#include "network/explorer/network_channel.h"

namespace zw::net {

// One page of an address's main-chain transactions.
class MainTxsRequest {
 public:
  static constexpr const char* kTxType = "ORIGINAL";
  static constexpr int kSize = 100;

  // Pages are numbered from 1.
  MainTxsRequest(std::string address, int page) : address_(std::move(address)), page_(page) {}

  // `origin` is the explorer's scheme and host ("https://host[:port]").
  // An empty address leaves the address parameter out.
  std::string toRequestUrl(std::string_view origin) const;
  // On the explorer host of the channel.
  std::string toRequestUrl(NetworkChannel channel) const;
  // {"address", "blockNumber", "txType", "page", "size"}
  Json toJson() const;

  const std::string& address() const { return address_; }
  const std::optional<std::string>& blockNumber() const { return blockNumber_; }
  std::string txType() const { return kTxType; }
  int page() const { return page_; }
  int size() const { return kSize; }

 private:
  std::string address_;
  std::optional<std::string> blockNumber_;  // never set: the explorer filters by address only
  int page_;
};

}  // namespace zw::net
