#pragma once

#include <vector>

#include "common/json_reader.h"
#include "network/explorer_records/main_txs_response.h"
#include "network/explorer_records/ztk2x_tx_content.h"

namespace zw::net {

// One page of ZTK20 transfers on one token contract, newest first.
class Ztk2xTxsResponse {
 public:
  using Page = MainTxsResponse::Page;

  Ztk2xTxsResponse() = default;
  Ztk2xTxsResponse(Page page, std::vector<Ztk2xTxContent> content)
      : page_(page), content_(std::move(content)) {}

  // Throws JsonTypeError for a value of the wrong type anywhere in the page.
  static Ztk2xTxsResponse fromJson(const Json& json);
  // The page numbers as received (null where missing).
  Json toJson(const Clock& clock = systemClock()) const;

  const std::vector<Ztk2xTxContent>& content() const { return content_; }

 private:
  Page page_;
  std::vector<Ztk2xTxContent> content_;
};

}  // namespace zw::net
