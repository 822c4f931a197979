/*
 * Builds the SQL text and the bound values for one table's writes, then passes both to the
 * database object. Row values arrive as name and value pairs; inserts and replacements go through
 * validateIntegrity before any text is made, because column names are joined into the SQL while
 * values travel as arguments. The upsert, delete and replace builders rely on the primary key that
 * the constructor collects from the constraint texts. Each write method is its statement builder
 * followed by Database::write, so batches can use the builders alone.
 */
#include "database/table_info.h"

#include <functional>
#include <typeinfo>

#include "database/database.h"
#include "database/database_error.h"

namespace zw::db {
namespace {

std::string trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Takes the column names out of a table constraint such as "PRIMARY KEY(a, b)", which gives a and
// b. The match is exact, including case and the missing space before the parenthesis; other
// constraints give no names. An empty text fails the prefix test first, so back() is not reached
// for it.
std::vector<std::string> keyColumnsOf(std::string_view constraint) {
  const std::string_view prefix = "PRIMARY KEY(";
  if (constraint.substr(0, prefix.size()) != prefix || constraint.back() != ')') return {};
  std::string_view list = constraint.substr(prefix.size(), constraint.size() - prefix.size() - 1);
  std::vector<std::string> names;
  while (!list.empty()) {
    const auto comma = list.find(',');
    names.push_back(trim(list.substr(0, comma)));
    // Without a further comma, substr has already taken the whole rest as the last name.
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// A real column also takes an integer, and a DateTime column is held as an integer. Nulls are
// sorted out by validateIntegrity before it asks here.
bool acceptable(ColumnKind kind, const SqlValue& v) {
  switch (kind) {
    case ColumnKind::Text:
      return std::holds_alternative<std::string>(v);
    case ColumnKind::Real:
      return std::holds_alternative<double>(v) || std::holds_alternative<int64_t>(v);
    case ColumnKind::Integer:
    case ColumnKind::DateTime:
      break;
  }
  return std::holds_alternative<int64_t>(v);
}

// The pointer leads into values and is good only while that list lives unchanged. The first entry
// wins if a name occurs twice; null means the column was not supplied, which differs from a
// supplied null value.
const SqlValue* valueOf(const ColumnValues& values, std::string_view column) {
  for (const auto& [name, value] : values) {
    if (name == column) return &value;
  }
  return nullptr;
}

}  // namespace

TableInfo::TableInfo(Database& db, std::string sqlName, std::vector<ColumnDecl> columns,
                     std::vector<std::string> tableConstraints, std::optional<std::string> alias)
    : db_(&db),
      sqlName_(std::move(sqlName)),
      alias_(std::move(alias)),
      columns_(std::move(columns)),
      tableConstraints_(std::move(tableConstraints)) {
  for (auto& c : columns_) {
    // Replaces the table name given in the declaration, so that an aliased table's columns carry
    // the alias.
    c.tableName = aliasedName();
    // Key columns declared on the column itself come first, in column order; those of table
    // constraints follow in the order they are listed there.
    if (c.constraint.find("PRIMARY KEY") != std::string::npos) primaryKey_.push_back(c.name);
  }
  for (const auto& constraint : tableConstraints_) {
    for (auto& name : keyColumnsOf(constraint)) primaryKey_.push_back(std::move(name));
  }
}

// The match is exact and the pointer leads into columns_, so it must not outlive this table
// object.
const ColumnDecl* TableInfo::column(std::string_view name) const {
  for (const auto& c : columns_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::string TableInfo::createStatement() const {
  std::string sql = "CREATE TABLE IF NOT EXISTS " + sqlName_ + " (";
  for (size_t i = 0; i < columns_.size(); ++i) {
    if (i) sql += ", ";
    sql += columns_[i].definition();
  }
  for (const auto& constraint : tableConstraints_) sql += ", " + constraint;
  sql += ");";
  return sql;
}

// Collects every problem instead of stopping at the first, so the exception built from the list
// can report them together. Unknown columns are named by the supplied name, the others by
// fieldName.
std::vector<std::string> TableInfo::validateIntegrity(const ColumnValues& values,
                                                      bool isInserting) const {
  std::vector<std::string> problems;
  for (const auto& [name, value] : values) {
    // Column names become part of the statement text: only declared ones pass.
    if (!column(name)) problems.push_back(name + ": is not a column of " + sqlName_);
  }
  for (const auto& c : columns_) {
    const SqlValue* v = valueOf(values, c.name);
    if (v) {
      if (isNull(*v)) {
        if (!c.nullable) problems.push_back(c.fieldName + ": must not be null");
      } else if (!acceptable(c.kind, *v)) {
        problems.push_back(c.fieldName + ": is not a value of type " + sqlTypeName(c.kind));
      }
    } else if (isInserting && c.requiredOnInsert()) {
      // An update may leave columns out, so a missing one counts only on insert.
      problems.push_back(c.fieldName + ": is required, but missing");
    }
  }
  return problems;
}

// For a table t with key id and the values id and name, this gives INSERT INTO t (id, name) VALUES
// (?1, ?2) ON CONFLICT(id) DO UPDATE SET id = ?1, name = ?2 WHERE id IS NOT ?1 OR name IS NOT ?2.
// A table without a primary key gets the plain INSERT.
Statement TableInfo::upsertStatement(const ColumnValues& values) const {
  if (auto problems = validateIntegrity(values, true); !problems.empty()) {
    throw InvalidDataError(std::move(problems));
  }
  Statement st;
  // An empty column list is not valid SQL, so a row that supplies nothing needs this form. It gets
  // no conflict clause.
  if (values.empty()) {
    st.sql = "INSERT INTO " + sqlName_ + " DEFAULT VALUES";
    return st;
  }
  std::string names, marks, updates, differs;
  for (size_t i = 0; i < values.size(); ++i) {
    // Numbered marks let one bound value serve the VALUES list, the SET list and the comparison.
    // Marks count from 1, so the value at index 0 is ?1.
    std::string mark = "?";
    mark += std::to_string(i + 1);
    if (i) {
      names += ", ";
      marks += ", ";
      updates += ", ";
    }
    names += values[i].first;
    marks += mark;
    updates += values[i].first + " = " + mark;
    if (!differs.empty()) differs += " OR ";
    // IS NOT compares nulls as ordinary values; with <> a change to or from null would yield null
    // and the update would be skipped.
    differs += values[i].first + " IS NOT " + mark;
    st.args.push_back(values[i].second);
  }
  st.sql = "INSERT INTO " + sqlName_ + " (" + names + ") VALUES (" + marks + ")";
  if (!primaryKey_.empty()) {
    std::string key;
    for (size_t i = 0; i < primaryKey_.size(); ++i) {
      if (i) key += ", ";
      key += primaryKey_[i];
    }
    // A row that already holds these values is left alone, so a batch that
    // only writes back what is stored (an unchanged Bitcoin balance, a
    // history record whose source did not change) dirties no page and its
    // commit writes and syncs nothing. Watchers are told either way.
    st.sql += " ON CONFLICT(" + key + ") DO UPDATE SET " + updates + " WHERE " + differs;
  }
  return st;
}

// Every key column enters the condition, so with a key of several columns only a match on all of
// them deletes. Columns outside the key are not looked at.
Statement TableInfo::deleteByKeyStatement(const ColumnValues& values) const {
  if (primaryKey_.empty()) throw DatabaseError(sqlName_ + " has no primary key");
  Statement st{"DELETE FROM " + sqlName_ + " WHERE ", {}};
  for (size_t i = 0; i < primaryKey_.size(); ++i) {
    if (i) st.sql += " AND ";
    st.sql += primaryKey_[i] + " = ?";
    const SqlValue* v = valueOf(values, primaryKey_[i]);
    st.args.push_back(v ? *v : SqlValue());
  }
  return st;
}

Statement TableInfo::deleteAllStatement() const { return {"DELETE FROM " + sqlName_, {}}; }

// The marks are unnumbered and bind by position, so args must grow in the order of the text: first
// the SET values, then the key. With id 7 and name 'a' and the key id, the arguments are 7, 'a',
// 7. Columns not supplied are not in the SET list.
Statement TableInfo::replaceStatement(const ColumnValues& values) const {
  if (auto problems = validateIntegrity(values, false); !problems.empty()) {
    throw InvalidDataError(std::move(problems));
  }
  if (primaryKey_.empty()) throw DatabaseError(sqlName_ + " has no primary key");
  Statement st{"UPDATE " + sqlName_ + " SET ", {}};
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) st.sql += ", ";
    st.sql += values[i].first + " = ?";
    st.args.push_back(values[i].second);
  }
  st.sql += " WHERE ";
  for (size_t i = 0; i < primaryKey_.size(); ++i) {
    if (i) st.sql += " AND ";
    st.sql += primaryKey_[i] + " = ?";
    const SqlValue* v = valueOf(values, primaryKey_[i]);
    st.args.push_back(v ? *v : SqlValue());
  }
  return st;
}

// The statement is built before write is entered, so a refused row throws without reaching the
// database.
void TableInfo::insertOrUpdate(const ColumnValues& values) const {
  db_->write(*this, upsertStatement(values));
}

int64_t TableInfo::deleteByKey(const ColumnValues& values) const {
  return db_->write(*this, deleteByKeyStatement(values)).changes;
}

int64_t TableInfo::deleteAll() const { return db_->write(*this, deleteAllStatement()).changes; }

bool TableInfo::replace(const ColumnValues& values) const {
  // Checked here because a SET list with no columns would not be valid SQL.
  if (values.empty()) throw InvalidDataError({"a replaced row must supply its columns"});
  return db_->write(*this, replaceStatement(values)).changes > 0;
}

// The dynamic types are compared, so tables of two row classes differ even with the same SQL name.
// The database object plays no part.
bool TableInfo::operator==(const TableInfo& other) const {
  return typeid(*this) == typeid(other) && sqlName_ == other.sqlName_ && alias_ == other.alias_;
}

// Uses only names that operator== also compares, so equal tables have equal hashes.
size_t TableInfo::hashCode() const {
  const size_t a = std::hash<std::string>{}(aliasedName());
  const size_t b = std::hash<std::string>{}(sqlName_);
  return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

}  // namespace zw::db
