#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "network/initialize/api_list_error.h"

namespace zw::net::detail {

// The object under `key`: an empty one when the key is missing or null;
// anything else but an object is an ApiListError.
inline nlohmann::json objectAt(const nlohmann::json& parent, std::string_view key) {
  const auto it = parent.find(key);
  if (it == parent.end() || it->is_null()) return nlohmann::json::object();
  if (!it->is_object()) {
    throw ApiListError("server list: \"" + std::string(key) + "\" is not an object");
  }
  return *it;
}

// The text under `key`: empty when missing or null; another kind of value is
// an ApiListError.
inline std::string textAt(const nlohmann::json& object, std::string_view key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) {
    throw ApiListError("server list: \"" + std::string(key) + "\" is not a text");
  }
  return it->get<std::string>();
}

}  // namespace zw::net::detail
