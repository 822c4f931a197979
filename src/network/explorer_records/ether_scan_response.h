#pragma once

#include "network/explorer_records/ether_scan_result.h"
#include "network/explorer_records/scan_reply.h"

namespace zw::net {

// Reply of the "txlist" query: the account's normal transactions.
class EtherScanResponse : public ScanReply<etherscan::Result> {
 public:
  using ScanReply::ScanReply;
  static EtherScanResponse fromJson(const Json& json) {
    return EtherScanResponse(ScanReply::fromJson(json, "EtherScanResponse"));
  }

 private:
  explicit EtherScanResponse(ScanReply reply) : ScanReply(std::move(reply)) {}
};

}  // namespace zw::net
