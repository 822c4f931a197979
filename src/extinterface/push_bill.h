#pragma once

#include <optional>
#include <string>
#include <vector>

#include "extinterface/push_order.h"

namespace zw::extinterface {

// What the payment-gateway flow posts to the request's endpoint.
class PushBill {
 public:
  PushBill(std::optional<std::string> billingNum, std::vector<PushOrder> orders);

  // {"billingNum", "orders"}.
  Json toJson() const;

  const std::optional<std::string>& billingNum() const { return billingNum_; }
  const std::vector<PushOrder>& orders() const { return orders_; }

 private:
  std::optional<std::string> billingNum_;
  std::vector<PushOrder> orders_;
};

}  // namespace zw::extinterface
