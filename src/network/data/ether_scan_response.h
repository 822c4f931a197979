#pragma once

#include "network/data/ether_scan_result.h"
#include "network/data/scan_reply.h"

namespace zw::net {

// Reply of the "txlist" query: the account's normal transactions.
class EtherScanResponse : public ScanReply<etherscan::Result> {
 public:
  using ScanReply::ScanReply;
  static EtherScanResponse fromJson(const data::Json& json) {
    return EtherScanResponse(ScanReply::fromJson(json, "EtherScanResponse"));
  }

 private:
  explicit EtherScanResponse(ScanReply reply) : ScanReply(std::move(reply)) {}
};

}  // namespace zw::net
