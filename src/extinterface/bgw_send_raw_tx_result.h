/*
 * Keeps both fields of a send answer optional, so that a caller can tell an absent one from a zero
 * or an empty text.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "common/json_reader.h"

namespace zw::extinterface {

using Json = Json;

// A coin gateway's answer to a raw-transaction send.
class BgwSendRawTxResult {
 public:
  BgwSendRawTxResult() = default;
  BgwSendRawTxResult(std::optional<int64_t> reqNo, std::optional<std::string> txHash)
      : reqNo_(reqNo), txHash_(std::move(txHash)) {}

  static BgwSendRawTxResult fromJson(const Json& json);
  // {"reqNo", "txHash"}.
  Json toJson() const;

  // A reference into this object, so it must not outlive it.
  const std::optional<int64_t>& reqNo() const { return reqNo_; }
  const std::optional<std::string>& txHash() const { return txHash_; }

 private:
  std::optional<int64_t> reqNo_;
  std::optional<std::string> txHash_;
};

}  // namespace zw::extinterface
