#pragma once

#include <optional>
#include <string>

#include "extinterface/certificate.h"

namespace zw::extinterface {

// The enciphered payload a partner hands out at its pull address, read from
// the lower-case key "rawdata".
class PullResult {
 public:
  PullResult() = default;
  PullResult(std::optional<std::string> rawData, Certificate sign);

  static PullResult fromJson(const Json& json);
  // {"rawdata", "sign"}.
  Json toJson() const;

  const std::optional<std::string>& rawData() const { return rawData_; }
  const Certificate& sign() const { return sign_; }

 private:
  std::optional<std::string> rawData_;
  Certificate sign_;
};

}  // namespace zw::extinterface
