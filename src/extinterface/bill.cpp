/*
 * Converts a bill to and from JSON, leaving each entry of the list to Order's own conversion and
 * keeping the entries in sequence. The three texts remain optional members.
 */
#include "extinterface/bill.h"

namespace zw::extinterface {

Bill::Bill(std::optional<std::string> billingDes, std::optional<std::string> billingNum,
           std::vector<Order> orders, std::optional<std::string> storeName)
    : billingDes_(std::move(billingDes)),
      billingNum_(std::move(billingNum)),
      orders_(std::move(orders)),
      storeName_(std::move(storeName)) {}

Bill Bill::fromJson(const Json& json) {
  json::requireObject(json, "bill");
  std::vector<Order> orders;
  // A null pointer means there is no list, and orders stays empty.
  if (const Json* list = json::readArray(json, "orders")) {
    for (const Json& item : *list) orders.push_back(Order::fromJson(item));
  }
  auto billingDes = json::readText(json, "billingDes");
  auto billingNum = json::readText(json, "billingNum");
  auto storeName = json::readText(json, "storeName");
  return Bill(std::move(billingDes), std::move(billingNum), std::move(orders),
              std::move(storeName));
}

Json Bill::toJson() const {
  // Created as an array so that a bill without orders writes [] and not null.
  Json list = Json::array();
  for (const Order& o : orders_) list.push_back(o.toJson());
  Json out = Json::object();
  out["billingDes"] = json::orNull(billingDes_);
  out["billingNum"] = json::orNull(billingNum_);
  out["orders"] = std::move(list);
  out["storeName"] = json::orNull(storeName_);
  return out;
}

}  // namespace zw::extinterface
