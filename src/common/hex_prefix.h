#pragma once

#include <string>
#include <string_view>

namespace zw {

// The text without one leading lower-case "0x" ("0X" is kept, and so is a
// second "0x"). Every reader of "0x"-prefixed text drops the prefix here.
std::string_view stripHexPrefix(std::string_view text);
// The same, as a text of its own.
std::string withoutHexPrefix(std::string_view text);

}  // namespace zw
