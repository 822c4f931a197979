/*
 * Keeps balance rows in a vector searched from the front, so first-stored order survives and a put
 * or find takes time linear in the number of rows.
 */
#include "network/updater/balance_map.h"

namespace zw::net {

std::string BalanceMap::keyOf(std::string_view currencyId, std::string_view pubHash) {
  std::string key(currencyId);
  key += '-';
  key += pubHash;
  return key;
}

void BalanceMap::put(std::string key, db::BalanceData row) {
  for (auto& entry : entries_) {
    if (entry.first == key) {
      entry.second = std::move(row);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(row));
}

// The pointer goes stale when a later put makes the vector grow.
const db::BalanceData* BalanceMap::find(std::string_view key) const {
  for (const auto& entry : entries_) {
    if (entry.first == key) return &entry.second;
  }
  return nullptr;
}

Json BalanceMap::toJson() const {
  Json json = Json::object();
  for (const auto& [key, row] : entries_) json[key] = row.toJson();
  return json;
}

}  // namespace zw::net
