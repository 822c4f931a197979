/*
 * Typed lookups in a decoded JSON object, all built on one helper that treats a missing key and a
 * null as the same absence. Each reader then checks the JSON type itself and throws an error
 * naming the key, so a wrong type is never mistaken for absence. The pointers and references
 * handed out point into the caller's JSON, apart from one shared empty object, and last only as
 * long as that JSON is alive and unchanged.
 */
#include "data/json_reader.h"

#include <limits>

namespace zw::data {
namespace {

[[noreturn]] void wrongType(std::string_view key, std::string_view expected, const Json& got) {
  throw JsonTypeError("type error: \"" + std::string(key) + "\" must be " + std::string(expected) +
                      ", not " + got.type_name());
}

// On a value that is not an object, find returns end(), so an array would read as if every key
// were missing; call requireObject first to get an error instead.
const Json* present(const Json& object, std::string_view key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

}  // namespace

const Json& requireObject(const Json& value, std::string_view what) {
  if (!value.is_object()) {
    throw JsonTypeError("type error: " + std::string(what) + " must be an object, not " +
                        value.type_name());
  }
  return value;
}

std::optional<std::string> readText(const Json& object, std::string_view key) {
  const Json* v = present(object, key);
  if (!v) return std::nullopt;
  if (!v->is_string()) wrongType(key, "a string", *v);
  return v->get<std::string>();
}

std::optional<int64_t> readInteger(const Json& object, std::string_view key) {
  const Json* v = present(object, key);
  if (!v) return std::nullopt;
  // Must come before the signed test, because is_number_integer() is also true for unsigned
  // values. Without the range check 9223372036854775808, one past the largest int64_t, would wrap
  // to a negative number.
  if (v->is_number_unsigned()) {
    const auto u = v->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      throw JsonTypeError("type error: \"" + std::string(key) + "\" is out of the integer range");
    }
    return static_cast<int64_t>(u);
  }
  // A number written as 3.0 is held as a float and fails here, even though its value is whole.
  if (!v->is_number_integer()) wrongType(key, "an integer", *v);
  return v->get<int64_t>();
}

const Json* readObject(const Json& object, std::string_view key) {
  const Json* v = present(object, key);
  if (v && !v->is_object()) wrongType(key, "an object", *v);
  return v;
}

const Json& readNested(const Json& object, std::string_view key) {
  // Static because a reference to it is returned; a local object would be gone by the time the
  // caller used it.
  static const Json kEmpty = Json::object();
  const Json* v = readObject(object, key);
  return v ? *v : kEmpty;
}

const Json* readArray(const Json& object, std::string_view key) {
  const Json* v = present(object, key);
  if (v && !v->is_array()) wrongType(key, "an array", *v);
  return v;
}

std::string textForm(const Json& value) {
  // Strings are taken out directly because dump() would add quotes and escapes: the string ab
  // would become "ab" with its quotes.
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return "null";
  return value.dump();
}

std::string textFormAt(const Json& object, std::string_view key) {
  auto it = object.find(key);
  return it == object.end() ? "null" : textForm(*it);
}

}  // namespace zw::data
