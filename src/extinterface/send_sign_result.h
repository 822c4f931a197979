#pragma once

#include <optional>
#include <string>

#include "extinterface/certificate.h"
#include "extinterface/vesk.h"

namespace zw::extinterface {

// The partner's answer to a send-sign request: the session key and the
// orders to sign.
class SendSignResult {
 public:
  SendSignResult() = default;
  SendSignResult(std::optional<std::string> serviceId, std::optional<std::string> authKey,
                 Vesk singleVesk, Vesk massVesk, Certificate certificate);

  static SendSignResult fromJson(const Json& json);
  // {"serviceId", "authKey", "singleVesk", "massVesk", "certificate"}.
  Json toJson() const;

  const std::optional<std::string>& serviceId() const { return serviceId_; }
  const std::optional<std::string>& authKey() const { return authKey_; }
  const Vesk& singleVesk() const { return singleVesk_; }
  const Vesk& massVesk() const { return massVesk_; }
  const Certificate& certificate() const { return certificate_; }

 private:
  std::optional<std::string> serviceId_;
  std::optional<std::string> authKey_;
  Vesk singleVesk_;
  Vesk massVesk_;
  Certificate certificate_;
};

}  // namespace zw::extinterface
