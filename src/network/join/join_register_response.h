#pragma once

#include <optional>
#include <string>

#include "common/json_reader.h"
#include "network/join/join_register_result.h"

namespace zw::net {

// The citizen registration service's reply. A reply without "result" has no
// citizen: callers that need the new account's zorId must check for it.
class JoinRegisterResponse {
 public:
  JoinRegisterResponse() = default;
  JoinRegisterResponse(std::optional<std::string> message, std::optional<join::Result> result)
      : message_(std::move(message)), result_(std::move(result)) {}

  // Throws JsonTypeError for a non-text "message" or a "result" that does
  // not read.
  static JoinRegisterResponse fromJson(const Json& json);
  Json toJson() const;

  const std::optional<std::string>& message() const { return message_; }
  const std::optional<join::Result>& result() const { return result_; }

 private:
  std::optional<std::string> message_;
  std::optional<join::Result> result_;
};

}  // namespace zw::net
