#include "data/json_number.h"

#include <cstdint>

namespace zw::data {

JsonNumber JsonNumber::read(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return JsonNumber();
  JsonNumber n;
  if (it->is_number_unsigned()) {
    // Parsers give non-negative integers as unsigned; keep one form for
    // every value that fits, so equal numbers compare equal.
    const auto u = it->get<uint64_t>();
    if (u <= static_cast<uint64_t>(INT64_MAX)) {
      n.value_ = static_cast<int64_t>(u);
    } else {
      n.value_ = u;
    }
  } else if (it->is_number_integer()) {
    n.value_ = it->get<int64_t>();
  } else if (it->is_number_float()) {
    n.value_ = it->get<double>();
  } else {
    throw JsonTypeError("type error: \"" + std::string(key) + "\" must be a number, not " +
                        it->type_name());
  }
  return n;
}

double JsonNumber::toDouble() const {
  return std::visit([](auto v) { return static_cast<double>(v); }, value_);
}

Json JsonNumber::toJson() const {
  return std::visit([](auto v) { return Json(v); }, value_);
}

}  // namespace zw::data
