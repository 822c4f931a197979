#pragma once

// The one strict reader of JSON from outside: the text is decoded by parse(),
// and every record (chain replies, keystores, service and network records)
// reads its members with the functions below. A missing member and a JSON
// null read alike as "no value"; a member of any other JSON type than the
// one asked for is a JsonTypeError naming the member. No reader converts
// between kinds: a text is never read as a number, a fraction never as an
// integer.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zw {

// JSON whose key order is part of a format (records, keystores, stored
// bodies) keeps it.
using Json = nlohmann::ordered_json;

// JSON of the wrong shape: a member of the wrong type, or not an object where
// one is required. The message names the member in double quotes.
class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace json {

// No format the wallet reads nests deeper than a few levels; anything deeper
// comes from a broken or hostile sender and would only cost stack later
// (copies, comparisons and dumps of a tree recurse).
inline constexpr int kMaxDepth = 64;

// Decodes outside text: the one way text from outside (replies, files,
// stored bodies, links, bridge calls) becomes a tree. The depth is checked
// before parsing, so a tree deeper than kMaxDepth is never built. Every
// refusal is the decoder's nlohmann::json::parse_error (callers that promise
// a typed error of their own translate it): text that is not JSON (with the
// decoder's position), nesting past kMaxDepth, and a number no double can
// carry (which the library itself would report as out_of_range).
template <class J = nlohmann::json>
J parse(std::string_view text);

// The value, unless it is not a JSON object: JsonTypeError naming `what`.
template <class J>
const J& requireObject(const J& value, std::string_view what);

// The member, or nullptr when it is missing or null. `object` must be an
// object.
template <class J>
const J* find(const J& object, std::string_view key);

template <class J>
std::optional<std::string> readText(const J& object, std::string_view key);
template <class J>
std::string readText(const J& object, std::string_view key, std::string_view fallback);

// A JSON integer that fits in 64 signed bits; 3.0 and 2^63 are refused.
template <class J>
std::optional<int64_t> readInteger(const J& object, std::string_view key);
template <class J>
int64_t readInteger(const J& object, std::string_view key, int64_t fallback);

// The member when it is a JSON object; nullptr when missing or null.
template <class J>
const J* readObject(const J& object, std::string_view key);
// The object under `key`, or an empty object when missing or null: for
// nested records that are never absent.
template <class J>
const J& readNested(const J& object, std::string_view key);
// The member when it is a JSON array; nullptr when missing or null.
template <class J>
const J* readArray(const J& object, std::string_view key);

// The value as text the way a loosely typed sender means it: a string as it
// is, an integer in decimal, true/false, "null" for null, and the compact
// JSON text for anything else.
template <class J>
std::string textForm(const J& value);
// textForm of the member; "null" when the key is missing.
template <class J>
std::string textFormAt(const J& object, std::string_view key);

// Writes an optional member: its value, or JSON null when absent.
template <class T>
Json orNull(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

#define ZW_JSON_READER_EXTERN(J)                                                         \
  extern template J parse<J>(std::string_view);                                          \
  extern template const J& requireObject<J>(const J&, std::string_view);                 \
  extern template const J* find<J>(const J&, std::string_view);                          \
  extern template std::optional<std::string> readText<J>(const J&, std::string_view);    \
  extern template std::string readText<J>(const J&, std::string_view, std::string_view); \
  extern template std::optional<int64_t> readInteger<J>(const J&, std::string_view);     \
  extern template int64_t readInteger<J>(const J&, std::string_view, int64_t);           \
  extern template const J* readObject<J>(const J&, std::string_view);                    \
  extern template const J& readNested<J>(const J&, std::string_view);                    \
  extern template const J* readArray<J>(const J&, std::string_view);                     \
  extern template std::string textForm<J>(const J&);                                     \
  extern template std::string textFormAt<J>(const J&, std::string_view);
ZW_JSON_READER_EXTERN(nlohmann::json)
ZW_JSON_READER_EXTERN(nlohmann::ordered_json)
#undef ZW_JSON_READER_EXTERN

}  // namespace json
}  // namespace zw
