#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "database/column.h"
#include "database/sql_value.h"

namespace zw::db {

class Database;

// A statement and the values bound to its marks.
struct Statement {
  std::string sql;
  std::vector<SqlValue> args;
};

// One SQL table of a database: its columns, constraints and primary key, how
// it is created, and the writes the program makes to it. A table object is
// bound to its database object; writes through it wake that object's
// watchers of the table.
class TableInfo {
 public:
  TableInfo(Database& db, std::string sqlName, std::vector<ColumnDecl> columns,
            std::vector<std::string> tableConstraints, std::optional<std::string> alias = {});
  virtual ~TableInfo() = default;

  const std::string& sqlName() const { return sqlName_; }
  const std::optional<std::string>& alias() const { return alias_; }
  const std::string& aliasedName() const { return alias_ ? *alias_ : sqlName_; }
  const std::vector<ColumnDecl>& columns() const { return columns_; }
  const std::vector<std::string>& tableConstraints() const { return tableConstraints_; }
  const std::vector<std::string>& primaryKey() const { return primaryKey_; }
  const ColumnDecl* column(std::string_view name) const;
  Database& database() const { return *db_; }

  // CREATE TABLE IF NOT EXISTS with the declarations and constraints exactly
  // as given.
  std::string createStatement() const;

  // Problems that keep the values from being written, empty when none: a
  // column this table does not have, a null for a column that is not
  // nullable, a value of the wrong kind, or (on insert) a required column
  // that is not supplied. Each names the row field.
  std::vector<std::string> validateIntegrity(const ColumnValues& values, bool isInserting) const;

  // INSERT of the supplied columns; on a primary-key conflict the stored row
  // takes the same supplied columns and keeps the others. Validated as an
  // insert first; refused rows throw InvalidDataError and write nothing.
  void insertOrUpdate(const ColumnValues& values) const;
  // DELETE of the row whose primary-key columns equal the given ones (other
  // columns are ignored). Returns the number of rows deleted.
  int64_t deleteByKey(const ColumnValues& values) const;
  // DELETE of every row. Returns the number of rows deleted.
  int64_t deleteAll() const;
  // UPDATE of the row with the same primary key so that it holds exactly
  // these values; true when a row was replaced.
  bool replace(const ColumnValues& values) const;

  // The statements behind the writes above (also used inside batches).
  Statement upsertStatement(const ColumnValues& values) const;
  Statement deleteByKeyStatement(const ColumnValues& values) const;
  Statement deleteAllStatement() const;
  Statement replaceStatement(const ColumnValues& values) const;

  // Same table class, SQL name and alias.
  bool operator==(const TableInfo& other) const;
  size_t hashCode() const;

 private:
  Database* db_;
  std::string sqlName_;
  std::optional<std::string> alias_;
  std::vector<ColumnDecl> columns_;
  std::vector<std::string> tableConstraints_;
  std::vector<std::string> primaryKey_;
};

}  // namespace zw::db
