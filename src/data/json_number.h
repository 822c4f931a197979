#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

#include "common/json_reader.h"

namespace zw::data {

// A JSON number that remembers whether it arrived as an integer or as a
// fraction, so that a record writes back the kind it read. The default is the
// integer zero.
class JsonNumber {
 public:
  JsonNumber() = default;
  explicit JsonNumber(int64_t value) : value_(value) {}
  explicit JsonNumber(double value) : value_(value) {}

  // The number under `key`; integer zero when missing or null; a value that
  // is not a JSON number is a JsonTypeError.
  static JsonNumber read(const Json& object, std::string_view key);

  bool isInteger() const { return !std::holds_alternative<double>(value_); }
  double toDouble() const;
  Json toJson() const;

  bool operator==(const JsonNumber&) const = default;

 private:
  std::variant<int64_t, uint64_t, double> value_{int64_t{0}};
};

}  // namespace zw::data
