#pragma once

#include <optional>
#include <string>

#include "extinterface/certificate.h"
#include "extinterface/message.h"

namespace zw::extinterface {

// The partner's answer to a nonce request: its own message and its signature
// over the wallet's message.
class NonceResult {
 public:
  NonceResult() = default;
  NonceResult(std::optional<std::string> serviceId, Message message, Certificate sign);

  static NonceResult fromJson(const Json& json);
  // {"serviceId", "message", "sign"}.
  Json toJson() const;

  const std::optional<std::string>& serviceId() const { return serviceId_; }
  const Message& message() const { return message_; }
  const Certificate& sign() const { return sign_; }

 private:
  std::optional<std::string> serviceId_;
  Message message_;
  Certificate sign_;
};

}  // namespace zw::extinterface
