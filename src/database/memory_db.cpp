/*
 * Runs the queries on the in-memory node list and instant values. Both tables are members built on
 * the Database base, then registered with it, and lookups bind their key as a parameter.
 */
#include "database/memory_db.h"

namespace zw::db {

// The null second argument stands where the file-backed stores pass a function that gives their
// path.
MemoryDb::MemoryDb() : Database(1, nullptr), nodes_(*this), instantValue_(*this) {
  setTables({&nodes_, &instantValue_});
}

MemoryDb::~MemoryDb() { shutdown(); }

Selectable<Node> MemoryDb::findNode(const std::optional<std::string>& zorId) {
  return rows(nodes_, "SELECT * FROM nodes WHERE zor_id = ? LIMIT 1", {sqlValue(zorId)});
}

Selectable<Node> MemoryDb::allNodes() { return rows(nodes_, "SELECT * FROM nodes"); }

// Clears the nodes only; instant values stay.
int64_t MemoryDb::removeAll() { return runWrite({"DELETE FROM nodes", {}}, {"nodes"}).changes; }

Selectable<InstantValueData> MemoryDb::getInstantValue(const std::optional<std::string>& instKey) {
  return rows(instantValue_, "SELECT * FROM instant_value WHERE inst_key = ? LIMIT 1",
              {sqlValue(instKey)});
}

}  // namespace zw::db
