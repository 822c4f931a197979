/*
 * Turns outside text into a JSON tree and reads typed members from it. parse scans the depth
 * first, then runs the library's parser, and reports both kinds of refusal as parse_error. The
 * typed readers go through find, which folds a missing member and null into nullptr, and then
 * check the type; the overloads with a fallback build on those without one. The templates are
 * defined here and instantiated at the end for the two JSON types.
 */
#include "common/json_reader.h"

#include <algorithm>
#include <limits>

namespace zw::json {
namespace {

// typeName is the library's name for the type found, so a fraction read as an integer reports
// "must be an integer, not number".
[[noreturn]] void wrongType(std::string_view key, std::string_view expected, const char* typeName) {
  throw JsonTypeError("type error: \"" + std::string(key) + "\" must be " + std::string(expected) +
                      ", not " + typeName);
}

}  // namespace

// The library's own id for a text it cannot take.
constexpr int kParseErrorId = 101;

namespace {

// Refuses text nested deeper than kMaxDepth in one pass over it, before the
// parser builds anything. The parser's own callback could count the depth,
// but with a callback it walks every earlier member of a container each time
// an object ends: a file of a million empty objects took hours.
void checkDepth(std::string_view text) {
  int depth = 0;
  // Brackets inside a string are text and must not count, so the scan follows quotes and escapes:
  // in "a\"[" the escaped quote does not end the string and the bracket is skipped.
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // The 64th open container passes and the 65th throws. Siblings do not add up, since each
      // closing bracket lowers the depth again.
      if (++depth > kMaxDepth) {
        throw nlohmann::json::parse_error::create(
            kParseErrorId, 0, "nested deeper than " + std::to_string(kMaxDepth) + " levels",
            nullptr);
      }
    } else if (c == ']' || c == '}') {
      // Text that closes more than it opened is the parser's to refuse.
      depth = std::max(depth - 1, 0);
    }
  }
}

}  // namespace

template <class J>
J parse(std::string_view text) {
  checkDepth(text);
  try {
    // The parser recognises malformed text itself; checkDepth has looked at nesting alone.
    return J::parse(text.begin(), text.end());
  } catch (const nlohmann::json::out_of_range& e) {
    // A number past a double ("1e400"): malformed input like any other.
    throw nlohmann::json::parse_error::create(kParseErrorId, 0, e.what(), nullptr);
  }
}

template <class J>
const J& requireObject(const J& value, std::string_view what) {
  if (!value.is_object()) {
    throw JsonTypeError("type error: " + std::string(what) + " must be an object, not " +
                        value.type_name());
  }
  return value;
}

// The pointer refers into object, so it is valid only while object lives and is not changed.
template <class J>
const J* find(const J& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

template <class J>
std::optional<std::string> readText(const J& object, std::string_view key) {
  const J* value = find(object, key);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) wrongType(key, "a string", value->type_name());
  return value->template get<std::string>();
}

template <class J>
std::string readText(const J& object, std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = readText(object, key);
  // The fallback stands in for a missing or null member only; a member of the wrong type still
  // throws.
  return value ? std::move(*value) : std::string(fallback);
}

template <class J>
std::optional<int64_t> readInteger(const J& object, std::string_view key) {
  const J* value = find(object, key);
  if (value == nullptr) return std::nullopt;
  // The parser stores non-negative integers as unsigned, so they are range-checked before the
  // cast: 9223372036854775807 passes, 9223372036854775808 throws. Negative ones take the signed
  // path below.
  if (value->is_number_unsigned()) {
    const auto u = value->template get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      throw JsonTypeError("type error: \"" + std::string(key) + "\" is out of the integer range");
    }
    return static_cast<int64_t>(u);
  }
  // 3.0 is stored as a floating-point number and is refused here, although its value is whole.
  if (!value->is_number_integer()) wrongType(key, "an integer", value->type_name());
  return value->template get<int64_t>();
}

template <class J>
int64_t readInteger(const J& object, std::string_view key, int64_t fallback) {
  return readInteger(object, key).value_or(fallback);
}

template <class J>
const J* readObject(const J& object, std::string_view key) {
  const J* value = find(object, key);
  if (value != nullptr && !value->is_object()) wrongType(key, "an object", value->type_name());
  return value;
}

template <class J>
const J& readNested(const J& object, std::string_view key) {
  // Static because a reference to it is returned; a local object would be gone by the time the
  // caller used it. There is one for each J.
  static const J kEmpty = J::object();
  const J* value = readObject(object, key);
  return value ? *value : kEmpty;
}

template <class J>
const J* readArray(const J& object, std::string_view key) {
  const J* value = find(object, key);
  if (value != nullptr && !value->is_array()) wrongType(key, "an array", value->type_name());
  return value;
}

// A string comes back without quotes, whereas dump would add them and escape its content. The text
// "null" and a JSON null therefore give the same result.
template <class J>
std::string textForm(const J& value) {
  if (value.is_string()) return value.template get<std::string>();
  if (value.is_null()) return "null";
  return value.dump();
}

template <class J>
std::string textFormAt(const J& object, std::string_view key) {
  // Uses the object's own find, because a null member needs no special case: textForm gives "null"
  // for it, as for a missing key.
  const auto it = object.find(key);
  return it == object.end() ? "null" : textForm(*it);
}

// Since the bodies are in this file, a J not instantiated below fails to link. A new reader
// template needs a line here and in the header's matching extern list.
#define ZW_JSON_READER_INSTANTIATE(J)                                             \
  template J parse<J>(std::string_view);                                          \
  template const J& requireObject<J>(const J&, std::string_view);                 \
  template const J* find<J>(const J&, std::string_view);                          \
  template std::optional<std::string> readText<J>(const J&, std::string_view);    \
  template std::string readText<J>(const J&, std::string_view, std::string_view); \
  template std::optional<int64_t> readInteger<J>(const J&, std::string_view);     \
  template int64_t readInteger<J>(const J&, std::string_view, int64_t);           \
  template const J* readObject<J>(const J&, std::string_view);                    \
  template const J& readNested<J>(const J&, std::string_view);                    \
  template const J* readArray<J>(const J&, std::string_view);                     \
  template std::string textForm<J>(const J&);                                     \
  template std::string textFormAt<J>(const J&, std::string_view);
ZW_JSON_READER_INSTANTIATE(nlohmann::json)
ZW_JSON_READER_INSTANTIATE(nlohmann::ordered_json)
#undef ZW_JSON_READER_INSTANTIATE

}  // namespace zw::json
