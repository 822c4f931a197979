#include "extinterface/order.h"

namespace zw::extinterface {

using data::orNull;
using data::readText;

Order::Order(std::optional<std::string> input, std::optional<std::string> orderDes,
             std::optional<std::string> orderNum)
    : input_(std::move(input)), orderDes_(std::move(orderDes)), orderNum_(std::move(orderNum)) {}

Order Order::fromJson(const Json& json) {
  data::requireObject(json, "order");
  return Order(readText(json, "input"), readText(json, "orderDes"), readText(json, "orderNum"));
}

Json Order::toJson() const {
  Json out = Json::object();
  out["input"] = orNull(input_);
  out["orderDes"] = orNull(orderDes_);
  out["orderNum"] = orNull(orderNum_);
  return out;
}

}  // namespace zw::extinterface
