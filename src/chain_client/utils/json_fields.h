#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// Text that is not JSON at all, or JSON no reply is: nested deeper than
// kJsonMaxDepth, or a number past a double. The message carries the
// decoder's position where it has one.
class JsonFormatError : public FormatError {
 public:
  using FormatError::FormatError;
};

// JSON of the wrong shape: a member of the wrong type, or not an object where
// one is required. The message names the member.
class JsonTypeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Readers for records received from outside. A missing member and a JSON
// null read alike (the fallback); a present value of another type fails with
// JsonTypeError.
namespace jsonfield {

// JsonFormatError when the text is not JSON, nests deeper than
// kJsonMaxDepth or holds a number past a double.
nlohmann::json parse(std::string_view text);

// JsonTypeError unless the value is an object; `what` names it in the message.
void requireObject(const nlohmann::json& value, std::string_view what);

// The member, or nullptr when it is missing or null.
const nlohmann::json* find(const nlohmann::json& object, std::string_view key);

std::string text(const nlohmann::json& object, std::string_view key, std::string_view fallback);
std::optional<std::string> optionalText(const nlohmann::json& object, std::string_view key);
// A JSON integer that fits in 64 signed bits.
int64_t integer(const nlohmann::json& object, std::string_view key, int64_t fallback);

}  // namespace jsonfield
}  // namespace zw::chain
