#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace zw::keystore {

// Keystore JSON keeps its keys in the order they were written.
using Json = nlohmann::ordered_json;

// Readers for the fields of a keystore file. A missing key and a JSON null
// read alike; a value of another type fails with JsonTypeError naming
// "<where>.<key>".
namespace json_fields {

void requireObject(const Json& value, std::string_view where);

// The value under key, or nullptr when it is missing or null. `object` must
// be an object.
const Json* find(const Json& object, std::string_view key);

std::optional<std::string> optionalString(const Json& object, std::string_view key,
                                          std::string_view where);
std::string string(const Json& object, std::string_view key, std::string_view where,
                   std::string fallback = {});
// A JSON integer that fits in 64 signed bits; floats and larger values fail.
int64_t integer(const Json& object, std::string_view key, std::string_view where, int64_t fallback);
// nullptr when missing or null; fails when the value is not an object.
const Json* object(const Json& object, std::string_view key, std::string_view where);

}  // namespace json_fields
}  // namespace zw::keystore
