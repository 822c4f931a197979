#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string_view>

namespace zw {

// No format the wallet reads nests deeper than a few levels; anything deeper
// comes from a broken or hostile sender and would only cost stack later
// (copies, comparisons and dumps of a tree recurse).
inline constexpr int kJsonMaxDepth = 64;

// The one way text from outside (files, replies, links, bridge calls, stored
// bodies) becomes a JSON tree. The depth is checked while parsing, so a tree
// deeper than kJsonMaxDepth is never built.
//
// Every refusal is the JSON library's nlohmann::json::parse_error, which each
// reader already turns into its own typed error: malformed text (with the
// decoder's position), nesting past the limit, and a number no double can
// carry (which the library itself would report as out_of_range).
nlohmann::json parseJsonText(std::string_view text);
// The same, keeping the members in the order the text has them.
nlohmann::ordered_json parseOrderedJsonText(std::string_view text);

}  // namespace zw
