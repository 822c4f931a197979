#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json_reader.h"
#include "network/explorer_records/main_tx_content.h"

namespace zw::net {

// The explorer client's result: the transactions it collected and how much
// work that took.
class ZorScanApiBridgeResponse {
 public:
  // The result's count of list pages, and of token transfers' own
  // transactions, answered with an error status, present only when there was
  // one: such a page reads as an empty one and such a transfer is left out,
  // so the transactions are not the whole of what the explorer holds.
  static constexpr const char* kSkippedPages = "skipped_pages";

  ZorScanApiBridgeResponse() = default;
  ZorScanApiBridgeResponse(std::optional<std::int64_t> count, std::optional<std::string> workingTime,
                           std::optional<std::int64_t> requestCount, std::vector<MainTxContent> txs)
      : count_(count),
        workingTime_(std::move(workingTime)),
        requestCount_(requestCount),
        txs_(std::move(txs)) {}

  // Reads "count", "working_time", "request_count" and "txs"; throws
  // JsonTypeError for a value of the wrong type.
  static ZorScanApiBridgeResponse fromJson(const Json& json);
  Json toJson(const Clock& clock = systemClock()) const;

  std::int64_t count() const { return count_.value_or(0); }
  std::string workingTime() const { return workingTime_.value_or("0 ms"); }
  std::int64_t requestCount() const { return requestCount_.value_or(0); }
  const std::vector<MainTxContent>& txs() const { return txs_; }

 private:
  std::optional<std::int64_t> count_;
  std::optional<std::string> workingTime_;
  std::optional<std::int64_t> requestCount_;
  std::vector<MainTxContent> txs_;
};

}  // namespace zw::net
