#pragma once

#include <utility>
#include <vector>

#include "database/table.h"

namespace zw::db {

// The steps of one transaction, collected before it starts. Each row is
// checked as it is added, so a refused row fails the batch before anything
// is written.
class Batch {
 public:
  template <class Row>
  void insertOrUpdate(const Table<Row>& table, const Row& row) {
    steps_.emplace_back(&table, table.upsertStatement(row.toColumns(true)));
  }
  template <class Row>
  void insertOrUpdateAll(const Table<Row>& table, const std::vector<Row>& rows) {
    steps_.reserve(steps_.size() + rows.size());
    for (const Row& row : rows) insertOrUpdate(table, row);
  }
  template <class Row>
  void deleteRow(const Table<Row>& table, const Row& row) {
    steps_.emplace_back(&table, table.deleteByKeyStatement(row.toColumns(false)));
  }
  void deleteAll(const TableInfo& table) { steps_.emplace_back(&table, table.deleteAllStatement()); }

  const std::vector<std::pair<const TableInfo*, Statement>>& steps() const { return steps_; }

 private:
  std::vector<std::pair<const TableInfo*, Statement>> steps_;
};

}  // namespace zw::db
