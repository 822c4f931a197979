/*
 * Holds one page of the transaction list: the counters the explorer reported and the transactions
 * in the order they were received. The counters are kept as given and are not compared with the
 * content, so numberOfElements() can differ from content().size().
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/json_reader.h"
#include "network/explorer_records/main_tx_content.h"

namespace zw::net {

// One page of main-chain transactions, newest first.
class MainTxsResponse {
 public:
  struct Page {
    std::optional<std::int64_t> totalElements;
    std::optional<std::int64_t> totalPages;
    std::optional<std::int64_t> number;
    std::optional<std::int64_t> size;
    std::optional<std::int64_t> numberOfElements;
  };

  MainTxsResponse() = default;
  MainTxsResponse(Page page, std::vector<MainTxContent> content)
      : page_(page), content_(std::move(content)) {}

  // Throws JsonTypeError for a value of the wrong type anywhere in the page.
  static MainTxsResponse fromJson(const Json& json);
  Json toJson(const Clock& clock = systemClock()) const;

  // Zero stands for both a reported 0 and an absent counter.
  std::int64_t totalElements() const { return page_.totalElements.value_or(0); }
  std::int64_t totalPages() const { return page_.totalPages.value_or(0); }
  std::int64_t number() const { return page_.number.value_or(0); }
  std::int64_t size() const { return page_.size.value_or(0); }
  std::int64_t numberOfElements() const { return page_.numberOfElements.value_or(0); }
  // The reference is valid only while this response lives, so keep the response in a variable
  // while looping over it.
  const std::vector<MainTxContent>& content() const { return content_; }

 private:
  Page page_;
  std::vector<MainTxContent> content_;
};

}  // namespace zw::net
