#pragma once

#include <string>
#include <string_view>

#include "common/json_reader.h"
#include "network/explorer/network_channel.h"

namespace zw::net {

// One page of an account's transfers on one ZTK20 token contract.
class Ztk2xTxsRequest {
 public:
  static constexpr int kSize = 100;

  // Pages are numbered from 1.
  Ztk2xTxsRequest(int page, std::string ztkAddress, std::string zorId)
      : ztkAddress_(std::move(ztkAddress)), zorId_(std::move(zorId)), page_(page) {}

  // `origin` is the explorer's scheme and host ("https://host[:port]").
  std::string toRequestUrl(std::string_view origin) const;
  // On the explorer host of the channel.
  std::string toRequestUrl(NetworkChannel channel) const;
  // {"ztk_address", "zorId", "page", "size"}
  Json toJson() const;

  const std::string& ztkAddress() const { return ztkAddress_; }
  const std::string& zorId() const { return zorId_; }
  int page() const { return page_; }
  int size() const { return kSize; }

 private:
  std::string ztkAddress_;
  std::string zorId_;
  int page_;
};

}  // namespace zw::net
