#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/json_reader.h"
#include "database/personalize_db.h"

namespace zw::net {

// The balance updater's result: stored rows under "<currencyId>-<pubHash>",
// in the order they were first stored. Putting a key again replaces its row
// where it stands.
class BalanceMap {
 public:
  using Entry = std::pair<std::string, db::BalanceData>;

  static std::string keyOf(std::string_view currencyId, std::string_view pubHash);

  void put(std::string key, db::BalanceData row);
  const db::BalanceData* find(std::string_view key) const;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  // {key: the row's JSON form, ...} in order.
  Json toJson() const;

  bool operator==(const BalanceMap&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace zw::net
