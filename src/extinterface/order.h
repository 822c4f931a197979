/*
 * Declares a value type of three optional texts, which the constructor or fromJson sets and the
 * accessors only read.
 */
#pragma once

#include <optional>
#include <string>

#include "common/json_reader.h"

namespace zw::extinterface {

using Json = Json;

// One order of a payment-gateway bill.
class Order {
 public:
  Order() = default;
  Order(std::optional<std::string> input, std::optional<std::string> orderDes,
        std::optional<std::string> orderNum);

  static Order fromJson(const Json& json);
  // {"input", "orderDes", "orderNum"}.
  Json toJson() const;

  const std::optional<std::string>& input() const { return input_; }
  const std::optional<std::string>& orderDes() const { return orderDes_; }
  const std::optional<std::string>& orderNum() const { return orderNum_; }

  // Compares member by member: two absent texts are equal, while an absent text differs from an
  // empty one.
  bool operator==(const Order&) const = default;

 private:
  std::optional<std::string> input_;
  std::optional<std::string> orderDes_;
  std::optional<std::string> orderNum_;
};

}  // namespace zw::extinterface
