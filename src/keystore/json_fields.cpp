/*
 * Reads typed fields out of keystore JSON. The readers go through find, which folds a missing key
 * and a null into nullptr, then check the type and leave a mismatch to fail. Pointers returned by
 * find and object point into the caller's document and last only as long as it does.
 */
#include "keystore/json_fields.h"

#include <limits>

#include "keystore/json_type_error.h"

namespace zw::keystore::json_fields {
namespace {

// Where "crypto" and key "mac" give "crypto.mac"; if either is empty, the other stands alone
// without a dot.
[[noreturn]] void fail(std::string_view where, std::string_view key, std::string_view expected,
                       const Json& got) {
  std::string path(where);
  if (!key.empty()) path += (path.empty() ? "" : ".") + std::string(key);
  throw JsonTypeError("\"" + path + "\": expected " + std::string(expected) + ", got " +
                      got.type_name());
}

}  // namespace

void requireObject(const Json& value, std::string_view where) {
  if (!value.is_object()) fail(where, "", "an object", value);
}

const Json* find(const Json& object, std::string_view key) {
  const auto it = object.find(key);
  // The end test must come first, since the end iterator may not be dereferenced.
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> optionalString(const Json& object, std::string_view key,
                                          std::string_view where) {
  const Json* value = find(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) fail(where, key, "a string", *value);
  return value->get<std::string>();
}

std::string string(const Json& object, std::string_view key, std::string_view where,
                   std::string fallback) {
  return optionalString(object, key, where).value_or(std::move(fallback));
}

int64_t integer(const Json& object, std::string_view key, std::string_view where,
                int64_t fallback) {
  const Json* value = find(object, key);
  if (value == nullptr) return fallback;
  // The parser stores non-negative integers as unsigned, so they are handled here. Without the
  // range test 9223372036854775808, one above the maximum, would turn negative in the cast.
  if (value->is_number_unsigned()) {
    const auto u = value->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      fail(where, key, "a 64-bit integer", *value);
    }
    return static_cast<int64_t>(u);
  }
  // Negative integers get this far; 1.0 is stored as a float and fails, though its value is whole.
  if (!value->is_number_integer()) fail(where, key, "an integer", *value);
  return value->get<int64_t>();
}

const Json* object(const Json& object, std::string_view key, std::string_view where) {
  const Json* value = find(object, key);
  if (value != nullptr && !value->is_object()) fail(where, key, "an object", *value);
  return value;
}

}  // namespace zw::keystore::json_fields
