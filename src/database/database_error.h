#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zw::db {

// A statement, an opening or a read of a result failed. SQLite's own errors
// carry its extended result code.
class DatabaseError : public std::runtime_error {
 public:
  explicit DatabaseError(const std::string& what, int sqliteCode = 0)
      : std::runtime_error(what), sqliteCode_(sqliteCode) {}
  int sqliteCode() const { return sqliteCode_; }

 private:
  int sqliteCode_;
};

// A row was refused before it was written: each problem names the row
// field and why ("symbol: is required, but missing").
class InvalidDataError : public DatabaseError {
 public:
  explicit InvalidDataError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  std::vector<std::string> problems_;
};

// The file's stored schema version is one this program cannot work with.
class SchemaVersionError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

// A run for exactly one row, or for one row or none, found another number.
class RowCountError : public DatabaseError {
 public:
  using DatabaseError::DatabaseError;
};

}  // namespace zw::db
