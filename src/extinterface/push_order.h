#pragma once

#include <string>

#include "common/json_reader.h"

namespace zw::extinterface {

using Json = Json;

// One signed order the payment-gateway flow pushes back to the partner.
class PushOrder {
 public:
  // rawTx is "0x" and the signed transaction's bytes in hexadecimal.
  PushOrder(std::string orderNum, std::string rawTx);

  // {"orderNum", "rawTx"}.
  Json toJson() const;

  const std::string& orderNum() const { return orderNum_; }
  const std::string& rawTx() const { return rawTx_; }

 private:
  std::string orderNum_;
  std::string rawTx_;
};

}  // namespace zw::extinterface
