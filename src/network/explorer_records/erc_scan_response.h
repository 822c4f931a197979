#pragma once

#include "network/explorer_records/erc_scan_result.h"
#include "network/explorer_records/scan_reply.h"

namespace zw::net {

// Reply of the "tokentx" query: the account's token transfers.
class ErcScanResponse : public ScanReply<ercscan::Result> {
 public:
  using ScanReply::ScanReply;
  static ErcScanResponse fromJson(const Json& json) {
    return ErcScanResponse(ScanReply::fromJson(json, "ErcScanResponse"));
  }

 private:
  explicit ErcScanResponse(ScanReply reply) : ScanReply(std::move(reply)) {}
};

}  // namespace zw::net
