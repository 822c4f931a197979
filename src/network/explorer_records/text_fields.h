#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "common/json_reader.h"

namespace zw::net {

// The values of a record made only of optional texts, kept in the order of
// its keys. The record owns the key list; this holds the values and reads
// and writes them under the "optional field, strict type" rule.
template <std::size_t N>
class TextFields {
 public:
  using Keys = std::array<std::string_view, N>;

  // Every key: a text is kept, missing or null is nothing, anything else
  // is a JsonTypeError.
  static TextFields read(const Keys& keys, const Json& json, std::string_view record) {
    const Json& object = json::requireObject(json, record);
    TextFields fields;
    for (std::size_t i = 0; i < N; ++i) fields.values_[i] = json::readText(object, keys[i]);
    return fields;
  }

  // Every key in order; nothing is written as null.
  Json write(const Keys& keys) const {
    Json json = Json::object();
    for (std::size_t i = 0; i < N; ++i) json[std::string(keys[i])] = json::orNull(values_[i]);
    return json;
  }

  const std::optional<std::string>& at(std::size_t index) const { return values_.at(index); }
  void set(std::size_t index, std::optional<std::string> value) {
    values_.at(index) = std::move(value);
  }
  std::string valueOr(std::size_t index, std::string_view fallback) const {
    const auto& value = values_.at(index);
    return value ? *value : std::string(fallback);
  }

 private:
  std::array<std::optional<std::string>, N> values_;
};

}  // namespace zw::net
