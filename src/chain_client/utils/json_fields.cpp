/*
 * Reads typed members out of JSON received from outside and turns parse errors and type mismatches
 * into the chain client's own exceptions. The member readers all end at find, the one place where
 * a missing member and a null are made the same.
 */
#include "chain_client/utils/json_fields.h"

#include <limits>

#include "common/json_text.h"

namespace zw::chain::jsonfield {
namespace {

std::string quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

}  // namespace

nlohmann::json parse(std::string_view text) {
  try {
    return parseJsonText(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw JsonFormatError(std::string("Invalid JSON: ") + e.what());
  }
}

void requireObject(const nlohmann::json& value, std::string_view what) {
  if (!value.is_object()) {
    throw JsonTypeError(std::string(what) + " must be a JSON object, not " + value.type_name());
  }
}

// The pointer aims into `object`, so it must not outlive it or a change to it. On a value that is
// not an object the lookup finds nothing and gives nullptr; requireObject is what reports that
// case.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

std::string text(const nlohmann::json& object, std::string_view key, std::string_view fallback) {
  auto value = optionalText(object, key);
  // An empty string that is present is returned as it is; it does not trigger the fallback.
  return value ? std::move(*value) : std::string(fallback);
}

std::optional<std::string> optionalText(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = find(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) {
    throw JsonTypeError(quoted(key) + " must be a string, not " + value->type_name());
  }
  return value->get<std::string>();
}

int64_t integer(const nlohmann::json& object, std::string_view key, int64_t fallback) {
  const nlohmann::json* value = find(object, key);
  if (value == nullptr) return fallback;
  // Unsigned values are handled first because is_number_integer is true for them too, and
  // get<int64_t> does no range check: 9223372036854775808, one past the maximum, would come out
  // negative.
  if (value->is_number_unsigned()) {
    const auto u = value->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      throw JsonTypeError(quoted(key) + " does not fit in a 64-bit integer");
    }
    return static_cast<int64_t>(u);
  }
  // A number written with a fraction is held as floating point, so 1.0 is rejected although it is
  // whole.
  if (!value->is_number_integer()) {
    throw JsonTypeError(quoted(key) + " must be an integer, not " + value->type_name());
  }
  return value->get<int64_t>();
}

}  // namespace zw::chain::jsonfield
