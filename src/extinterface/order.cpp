/*
 * Reads one order from JSON and writes it back, carrying its three texts over without interpreting
 * them.
 */
#include "extinterface/order.h"

namespace zw::extinterface {

Order::Order(std::optional<std::string> input, std::optional<std::string> orderDes,
             std::optional<std::string> orderNum)
    : input_(std::move(input)), orderDes_(std::move(orderDes)), orderNum_(std::move(orderNum)) {}

Order Order::fromJson(const Json& json) {
  json::requireObject(json, "order");
  return Order(json::readText(json, "input"), json::readText(json, "orderDes"),
               json::readText(json, "orderNum"));
}

Json Order::toJson() const {
  Json out = Json::object();
  // Each key is written even when its text is absent, so the object has the same three keys for
  // every order.
  out["input"] = json::orNull(input_);
  out["orderDes"] = json::orNull(orderDes_);
  out["orderNum"] = json::orNull(orderNum_);
  return out;
}

}  // namespace zw::extinterface
