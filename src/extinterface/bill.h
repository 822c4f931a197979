#pragma once

#include <optional>
#include <string>
#include <vector>

#include "extinterface/order.h"

namespace zw::extinterface {

// The bill of a payment-gateway request.
class Bill {
 public:
  Bill() = default;
  Bill(std::optional<std::string> billingDes, std::optional<std::string> billingNum,
       std::vector<Order> orders, std::optional<std::string> storeName);

  // "orders" must be an array of objects when present; missing gives none.
  static Bill fromJson(const Json& json);
  // {"billingDes", "billingNum", "orders", "storeName"}.
  Json toJson() const;

  const std::optional<std::string>& billingDes() const { return billingDes_; }
  const std::optional<std::string>& billingNum() const { return billingNum_; }
  const std::vector<Order>& orders() const { return orders_; }
  const std::optional<std::string>& storeName() const { return storeName_; }

  bool operator==(const Bill&) const = default;

 private:
  std::optional<std::string> billingDes_;
  std::optional<std::string> billingNum_;
  std::vector<Order> orders_;
  std::optional<std::string> storeName_;
};

}  // namespace zw::extinterface
