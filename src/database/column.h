#pragma once

#include <optional>
#include <string>

namespace zw::db {

// What a column holds. A date-time column is declared INTEGER and holds Unix
// seconds.
enum class ColumnKind { Text, Integer, Real, DateTime };

const char* sqlTypeName(ColumnKind kind);

// One column of a table as its definition declares it. Whether it is
// nullable and its default follow from the constraint text, which is written
// into the table's definition exactly as given.
struct ColumnDecl {
  ColumnDecl(std::string name, std::string fieldName, std::string tableName, ColumnKind kind,
             std::string constraint);

  std::string name;       // SQL name, lower snake case
  std::string fieldName;  // the row field, lower camel case
  std::string tableName;  // the aliased name of the owning table
  ColumnKind kind;
  std::string constraint;  // e.g. "NOT NULL PRIMARY KEY", "DEFAULT 1000", or empty
  bool nullable;           // the constraint does not say NOT NULL
  std::optional<std::string> defaultExpression;  // the literal after DEFAULT

  bool requiredOnInsert() const { return !nullable && !defaultExpression; }
  // "name TYPE constraint"
  std::string definition() const;
};

}  // namespace zw::db
