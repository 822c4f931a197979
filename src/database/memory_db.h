#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/database.h"
#include "database/memory_records.h"

namespace zw::db {

using Nodes = Table<Node>;
using InstantValue = Table<InstantValueData>;

// What the wallet keeps for one run of its configuration, in memory only:
// the node list and the instant values. Every configuration reset makes a
// new, empty one.
class MemoryDb final : public Database {
 public:
  MemoryDb();
  ~MemoryDb() override;

  const Nodes& nodes() const { return nodes_; }
  const InstantValue& instantValue() const { return instantValue_; }

  // A null zor id finds nothing.
  Selectable<Node> findNode(const std::optional<std::string>& zorId);
  Selectable<Node> allNodes();
  // Deletes the node list; returns the number of rows deleted.
  int64_t removeAll();
  Selectable<InstantValueData> getInstantValue(const std::optional<std::string>& instKey);

 private:
  Nodes nodes_;
  InstantValue instantValue_;
};

}  // namespace zw::db
