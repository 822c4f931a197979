#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace zw::net {

// Key order of every record's JSON form is part of a stored or wire format.
using Json = nlohmann::ordered_json;

// A reply or stored body had a value of the wrong type. Says which record and
// which key, so a bad explorer page can be told from a bad stored row.
class JsonTypeError : public std::runtime_error {
 public:
  JsonTypeError(std::string_view record, std::string_view key, std::string_view expected);

  const std::string& record() const { return record_; }
  const std::string& key() const { return key_; }

 private:
  std::string record_;
  std::string key_;
};

// Readers for the "optional field, strict type" rule: a missing key or null
// gives nothing, a value of the field's type gives the value, anything else
// is a JsonTypeError naming `record` and `key`.
namespace json_fields {

// The value a record is built from must be an object.
const Json& requireObject(const Json& value, std::string_view record);

std::optional<std::string> optText(const Json& object, std::string_view key,
                                   std::string_view record);
// Integers only: 3.0 and "3" are both refused.
std::optional<std::int64_t> optInt(const Json& object, std::string_view key,
                                   std::string_view record);
// A list whose every element is a text.
std::optional<std::vector<std::string>> optTextList(const Json& object, std::string_view key,
                                                    std::string_view record);
// The list or object under `key`, or nullptr for a missing key or null.
const Json* optList(const Json& object, std::string_view key, std::string_view record);
const Json* optObject(const Json& object, std::string_view key, std::string_view record);

template <typename T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace json_fields
}  // namespace zw::net
