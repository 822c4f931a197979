#pragma once

#include <optional>
#include <string>

#include "data/json_number.h"

namespace zw::data {

// Return on investment of a market item.
struct Roi {
  std::optional<std::string> currency;
  JsonNumber percentage;
  JsonNumber times;

  static Roi fromJson(const Json& json);
  // {"currency", "percentage", "times"}.
  Json toJson() const;

  bool operator==(const Roi&) const = default;
};

}  // namespace zw::data
