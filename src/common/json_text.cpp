#include "common/json_text.h"

#include <nlohmann/json.hpp>
#include <string>

namespace zw {
namespace {

// The library's own id for a text it cannot take.
constexpr int kParseErrorId = 101;

template <class Json>
Json parseLimited(std::string_view text) {
  // The parser passes the number of containers already open; a container
  // opened at depth d would sit at nesting level d + 1.
  const typename Json::parser_callback_t limitDepth =
      [](int depth, typename Json::parse_event_t event, Json& /*parsed*/) {
        const bool opens =
            event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= kJsonMaxDepth) {
          throw nlohmann::json::parse_error::create(
              kParseErrorId, 0, "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels",
              nullptr);
        }
        return true;
      };
  try {
    return Json::parse(text.begin(), text.end(), limitDepth);
  } catch (const nlohmann::json::out_of_range& e) {
    // A number past a double ("1e400"): malformed input like any other.
    throw nlohmann::json::parse_error::create(kParseErrorId, 0, e.what(), nullptr);
  }
}

}  // namespace

nlohmann::json parseJsonText(std::string_view text) { return parseLimited<nlohmann::json>(text); }

nlohmann::ordered_json parseOrderedJsonText(std::string_view text) {
  return parseLimited<nlohmann::ordered_json>(text);
}

}  // namespace zw
