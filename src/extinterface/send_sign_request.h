#pragma once

#include "extinterface/certificate.h"
#include "extinterface/nonce_request.h"

namespace zw::extinterface {

// Second step of the mutual authentication: the partner's nonce returned in
// the wallet's message, with the wallet's signature over it.
class SendSignRequest {
 public:
  SendSignRequest(Message message, Certificate sign)
      : message_(std::move(message)), sign_(std::move(sign)) {}

  // {"serviceId", "message", "sign"}.
  Json toJson() const;

  std::string serviceId() const { return kCommonServiceId; }
  const Message& message() const { return message_; }
  const Certificate& sign() const { return sign_; }

 private:
  Message message_;
  Certificate sign_;
};

}  // namespace zw::extinterface
