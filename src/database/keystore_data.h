#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// One wallet: its keystore JSON under its public-key hash. Lists are ordered
// by priority; a row written without one keeps the stored priority, or gets
// 1000 when new.
struct KeystoreData : RowBase<KeystoreData> {
  std::string pubHash;
  std::optional<int64_t> priority;
  std::string body;

  KeystoreData() = default;
  KeystoreData(std::string pubHash, std::optional<int64_t> priority, std::string body)
      : pubHash(std::move(pubHash)), priority(priority), body(std::move(body)) {}

  static constexpr const char* kRowClass = "KeystoreData";
  static constexpr const char* kTableName = "keystore";
  static std::vector<std::string> tableConstraints() { return {}; }
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"pub_hash", "pubHash", &KeystoreData::pubHash, "NOT NULL PRIMARY KEY"},
        Field{"priority", "priority", &KeystoreData::priority, "DEFAULT 1000"},
        Field{"body", "body", &KeystoreData::body, "NOT NULL"});
  }
  bool operator==(const KeystoreData&) const = default;
};

}  // namespace zw::db
