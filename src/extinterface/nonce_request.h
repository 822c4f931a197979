#pragma once

#include "extinterface/message.h"

namespace zw::extinterface {

// Service id every request of the external interface names itself with.
inline constexpr const char* kCommonServiceId = "zorvaneAPICommon";

// First step of the mutual authentication: the wallet's nonce message.
class NonceRequest {
 public:
  explicit NonceRequest(Message message) : message_(std::move(message)) {}

  // {"serviceId", "message"}.
  Json toJson() const;

  std::string serviceId() const { return kCommonServiceId; }
  const Message& message() const { return message_; }

 private:
  Message message_;
};

}  // namespace zw::extinterface
