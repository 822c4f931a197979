/*
 * Writes one order number with its raw transaction as JSON; both are plain strings, so neither is
 * ever null.
 */
#include "extinterface/push_order.h"

namespace zw::extinterface {

PushOrder::PushOrder(std::string orderNum, std::string rawTx)
    : orderNum_(std::move(orderNum)), rawTx_(std::move(rawTx)) {}

Json PushOrder::toJson() const {
  Json out = Json::object();
  out["orderNum"] = orderNum_;
  out["rawTx"] = rawTx_;
  return out;
}

}  // namespace zw::extinterface
