#pragma once

// Readers shared by every record built from a decoded JSON object: a missing
// key and a JSON null read alike as "no value", and a value of any other JSON
// type than the one asked for is a JsonTypeError naming the key. No reader
// converts between kinds (a text is never read as a number, a fraction never
// as an integer).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zw::data {

using Json = nlohmann::ordered_json;

class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fails unless `value` is a JSON object; `what` names it in the message.
const Json& requireObject(const Json& value, std::string_view what);

std::optional<std::string> readText(const Json& object, std::string_view key);
// A JSON integer that fits in 64 signed bits; a fraction such as 3.0 is refused.
std::optional<int64_t> readInteger(const Json& object, std::string_view key);
// The value under `key` when it is a JSON object; nullptr when missing or null.
const Json* readObject(const Json& object, std::string_view key);
// The object under `key`, or an empty object when missing or null: for nested
// records that are never absent.
const Json& readNested(const Json& object, std::string_view key);
// The value under `key` when it is a JSON array; nullptr when missing or null.
const Json* readArray(const Json& object, std::string_view key);

// The value as text the way a loosely typed sender means it: a string as it
// is, an integer in decimal, true/false, "null" for null, and the compact JSON
// text for anything else.
std::string textForm(const Json& value);
// textForm of the value under `key`; "null" when the key is missing.
std::string textFormAt(const Json& object, std::string_view key);

// Writes an optional member: its value, or JSON null when absent.
template <class T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace zw::data
