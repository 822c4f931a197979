#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "database/row.h"
#include "database/table_info.h"

namespace zw::db {

// The table of one row class: a TableInfo whose columns come from the row's
// field list, with the writes taking row objects.
template <class Row>
class Table : public TableInfo {
 public:
  explicit Table(Database& db, std::optional<std::string> alias = {})
      : TableInfo(db, Row::kTableName, declarations(), Row::tableConstraints(), std::move(alias)) {}

  // A result row (with an optional key prefix) as a row object.
  Row map(const ResultRow& data, std::string_view prefix = {}) const {
    return Row::fromData(data, prefix);
  }

  using TableInfo::validateIntegrity;
  std::vector<std::string> validateIntegrity(const Row& row, bool isInserting) const {
    return TableInfo::validateIntegrity(row.toColumns(true), isInserting);
  }

  // A null nullable field is not supplied: a new row takes the column's
  // default, a stored row keeps its value.
  using TableInfo::insertOrUpdate;
  void insertOrUpdate(const Row& row) const { TableInfo::insertOrUpdate(row.toColumns(true)); }
  // By the row's primary key alone.
  int64_t deleteRow(const Row& row) const { return deleteByKey(row.toColumns(false)); }
  // Every column takes the row's value, a null field included.
  bool replace(const Row& row) const { return TableInfo::replace(row.toColumns(false)); }

  // The same table under another name in statements.
  Table createAlias(std::string alias) const { return Table(database(), std::move(alias)); }

 private:
  static std::vector<ColumnDecl> declarations() {
    std::vector<ColumnDecl> out;
    detail::forEachField<Row>([&](const auto& field) {
      using T = std::remove_cvref_t<decltype(std::declval<Row>().*(field.member))>;
      using Traits = detail::FieldTraits<T>;
      out.emplace_back(field.column, field.name, Row::kTableName,
                       detail::ValueTraits<typename Traits::Base>::kind, field.constraint);
      if (out.back().nullable != Traits::nullable) {
        throw std::logic_error(std::string(Row::kRowClass) + "." + field.name +
                               ": nullability differs from its constraint");
      }
    });
    return out;
  }
};

}  // namespace zw::db
