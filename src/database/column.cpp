/*
 * Turns a column's declaration into its SQL text, and reads nullability and the default back out
 * of the constraint string.
 */
#include "database/column.h"

namespace zw::db {

const char* sqlTypeName(ColumnKind kind) {
  switch (kind) {
    case ColumnKind::Text:
      return "TEXT";
    case ColumnKind::Real:
      return "REAL";
    case ColumnKind::Integer:
    case ColumnKind::DateTime:
      break;
  }
  return "INTEGER";
}

// nullable reads the member constraint, since constraint_ has been moved from by then; this relies
// on constraint being declared before nullable.
ColumnDecl::ColumnDecl(std::string name_, std::string fieldName_, std::string tableName_,
                       ColumnKind kind_, std::string constraint_)
    : name(std::move(name_)),
      fieldName(std::move(fieldName_)),
      tableName(std::move(tableName_)),
      kind(kind_),
      constraint(std::move(constraint_)),
      nullable(constraint.find("NOT NULL") == std::string::npos) {
  const std::string keyword = "DEFAULT ";
  if (auto at = constraint.find(keyword); at != std::string::npos) {
    const auto start = at + keyword.size();
    const auto end = constraint.find(' ', start);
    // Takes the text up to the next space or the end: "DEFAULT 1000 NOT NULL" gives "1000".
    defaultExpression = constraint.substr(start, end == std::string::npos ? end : end - start);
  }
}

std::string ColumnDecl::definition() const {
  std::string text = name + " " + sqlTypeName(kind);
  if (!constraint.empty()) text += " " + constraint;
  return text;
}

}  // namespace zw::db
