/*
 * Reads typed fields out of JSON objects under one rule for absent values. Each reader looks its
 * key up through find, which folds a missing key and null into one null pointer, then checks the
 * type and either converts or throws. The list and object readers return pointers into the
 * caller's JSON, so those are valid only while that JSON lives unchanged.
 */
#include "network/data/json_fields.h"

#include <limits>

namespace zw::net {

namespace {

// An empty key means that the record itself is wrong, and the key part is dropped: "R must be an
// object" against "R: "k" must be a list or null".
std::string describe(std::string_view record, std::string_view key, std::string_view expected) {
  std::string text(record);
  if (!key.empty()) {
    text += ": \"";
    text += key;
    text += "\"";
  }
  text += " must be ";
  text += expected;
  return text;
}

const Json* find(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

JsonTypeError::JsonTypeError(std::string_view record, std::string_view key,
                             std::string_view expected)
    : std::runtime_error(describe(record, key, expected)), record_(record), key_(key) {}

namespace json_fields {

const Json& requireObject(const Json& value, std::string_view record) {
  if (!value.is_object()) throw JsonTypeError(record, "", "an object");
  return value;
}

std::optional<std::string> optText(const Json& object, std::string_view key,
                                   std::string_view record) {
  const Json* value = find(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) throw JsonTypeError(record, key, "a text or null");
  return value->get<std::string>();
}

std::optional<std::int64_t> optInt(const Json& object, std::string_view key,
                                   std::string_view record) {
  const Json* value = find(object, key);
  if (!value) return std::nullopt;
  // Unsigned values are tested first because the library also counts them as integers, and reading
  // a large one as signed would wrap. 9223372036854775807 passes; 9223372036854775808 is refused
  // instead of turning negative.
  if (value->is_number_unsigned()) {
    auto wide = value->get<std::uint64_t>();
    if (wide > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
      throw JsonTypeError(record, key, "an integer in 64-bit range or null");
    return static_cast<std::int64_t>(wide);
  }
  if (!value->is_number_integer()) throw JsonTypeError(record, key, "an integer or null");
  return value->get<std::int64_t>();
}

std::optional<std::vector<std::string>> optTextList(const Json& object, std::string_view key,
                                                    std::string_view record) {
  const Json* list = optList(object, key, record);
  if (!list) return std::nullopt;
  std::vector<std::string> texts;
  texts.reserve(list->size());
  for (const Json& element : *list) {
    // Null is allowed for the whole list but not for an element, and one bad element rejects the
    // list. An empty list gives an empty vector, distinct from nothing.
    if (!element.is_string()) throw JsonTypeError(record, key, "a list of texts or null");
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

const Json* optList(const Json& object, std::string_view key, std::string_view record) {
  const Json* value = find(object, key);
  if (value && !value->is_array()) throw JsonTypeError(record, key, "a list or null");
  return value;
}

const Json* optObject(const Json& object, std::string_view key, std::string_view record) {
  const Json* value = find(object, key);
  if (value && !value->is_object()) throw JsonTypeError(record, key, "an object or null");
  return value;
}

}  // namespace json_fields
}  // namespace zw::net
