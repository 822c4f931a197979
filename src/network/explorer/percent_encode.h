#pragma once

#include <string>
#include <string_view>

namespace zw::net {

// Every byte but ASCII letters, digits and "-._~" as %XX (upper-case hex), so
// a value taken from a reply or from input can stand as one path segment or
// one query value and never add a segment, a parameter or a fragment.
std::string percentEncode(std::string_view value);

}  // namespace zw::net
