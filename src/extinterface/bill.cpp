#include "extinterface/bill.h"

namespace zw::extinterface {

using data::orNull;
using data::readText;

Bill::Bill(std::optional<std::string> billingDes, std::optional<std::string> billingNum,
           std::vector<Order> orders, std::optional<std::string> storeName)
    : billingDes_(std::move(billingDes)),
      billingNum_(std::move(billingNum)),
      orders_(std::move(orders)),
      storeName_(std::move(storeName)) {}

Bill Bill::fromJson(const Json& json) {
  data::requireObject(json, "bill");
  std::vector<Order> orders;
  if (const Json* list = data::readArray(json, "orders")) {
    for (const Json& item : *list) orders.push_back(Order::fromJson(item));
  }
  auto billingDes = readText(json, "billingDes");
  auto billingNum = readText(json, "billingNum");
  auto storeName = readText(json, "storeName");
  return Bill(std::move(billingDes), std::move(billingNum), std::move(orders),
              std::move(storeName));
}

Json Bill::toJson() const {
  Json list = Json::array();
  for (const Order& o : orders_) list.push_back(o.toJson());
  Json out = Json::object();
  out["billingDes"] = orNull(billingDes_);
  out["billingNum"] = orNull(billingNum_);
  out["orders"] = std::move(list);
  out["storeName"] = orNull(storeName_);
  return out;
}

}  // namespace zw::extinterface
