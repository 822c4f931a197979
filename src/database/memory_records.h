#pragma once

// The rows of the in-memory database: plain records that code above the core may hold; reading and
// writing them is MemoryDb's.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// One node of the gateway's node list; body is the node record's JSON text.
struct Node : RowBase<Node> {
  std::optional<std::string> zorId;
  std::optional<int64_t> number;
  std::optional<std::string> body;

  Node() = default;
  Node(std::optional<std::string> zorId, std::optional<int64_t> number,
       std::optional<std::string> body)
      : zorId(std::move(zorId)), number(number), body(std::move(body)) {}

  static constexpr const char* kRowClass = "Node";
  static constexpr const char* kTableName = "nodes";
  static std::vector<std::string> tableConstraints() { return {}; }
  static constexpr auto fields() {
    return std::make_tuple(Field{"zor_id", "zorId", &Node::zorId, "PRIMARY KEY"},
                           Field{"number", "number", &Node::number, ""},
                           Field{"body", "body", &Node::body, ""});
  }
  bool operator==(const Node&) const = default;
};

// A small value shared by the screens of one run ("screen_lock",
// "screen_lock_pause", "wallet_list_selected").
struct InstantValueData : RowBase<InstantValueData> {
  std::optional<std::string> instKey;
  std::optional<std::string> instValue;

  InstantValueData() = default;
  InstantValueData(std::optional<std::string> instKey, std::optional<std::string> instValue)
      : instKey(std::move(instKey)), instValue(std::move(instValue)) {}

  static constexpr const char* kRowClass = "InstantValueData";
  static constexpr const char* kTableName = "instant_value";
  static std::vector<std::string> tableConstraints() { return {}; }
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"inst_key", "instKey", &InstantValueData::instKey, "PRIMARY KEY"},
        Field{"inst_value", "instValue", &InstantValueData::instValue, ""});
  }
  bool operator==(const InstantValueData&) const = default;
};

}  // namespace zw::db
