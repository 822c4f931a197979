/*
 * Writes a billing number and its orders as one JSON object, with each order serialized by
 * PushOrder.
 */
#include "extinterface/push_bill.h"

namespace zw::extinterface {

PushBill::PushBill(std::optional<std::string> billingNum, std::vector<PushOrder> orders)
    : billingNum_(std::move(billingNum)), orders_(std::move(orders)) {}

Json PushBill::toJson() const {
  // Starting from an explicit array makes a bill without orders write [] rather than null.
  Json list = Json::array();
  for (const PushOrder& o : orders_) list.push_back(o.toJson());
  Json out = Json::object();
  out["billingNum"] = json::orNull(billingNum_);
  out["orders"] = std::move(list);
  return out;
}

}  // namespace zw::extinterface
