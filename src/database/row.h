#pragma once

// The row pattern shared by every table. A row class lists its columns once,
// in column order, as fields (SQL name, field name, member, constraint text);
// RowBase derives from that list how a row is read from a result, which
// values it supplies to a write, its JSON and text forms and its hash. A
// field is nullable exactly when its member is a std::optional, and the
// table checks at construction that this matches the constraint text.

#include <charconv>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "database/column.h"
#include "database/database_error.h"
#include "database/sql_value.h"

namespace zw::db {

template <class Row, class T>
struct Field {
  const char* column;      // SQL name
  const char* name;        // row field name
  T Row::*member;
  const char* constraint;  // as written in the table definition
};
template <class Row, class T>
Field(const char*, const char*, T Row::*, const char*) -> Field<Row, T>;

namespace detail {

template <class T>
struct ValueTraits;

template <>
struct ValueTraits<std::string> {
  static constexpr ColumnKind kind = ColumnKind::Text;
  static SqlValue toSql(const std::string& v) { return v; }
  static std::optional<std::string> fromSql(const SqlValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::nullopt;
  }
  static Json toJson(const std::string& v) { return v; }
  static std::string toText(const std::string& v) { return v; }
  static size_t hash(const std::string& v) { return std::hash<std::string>{}(v); }
};

template <>
struct ValueTraits<int64_t> {
  static constexpr ColumnKind kind = ColumnKind::Integer;
  static SqlValue toSql(int64_t v) { return v; }
  static std::optional<int64_t> fromSql(const SqlValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return *i;
    return std::nullopt;
  }
  static Json toJson(int64_t v) { return v; }
  static std::string toText(int64_t v) { return std::to_string(v); }
  static size_t hash(int64_t v) { return std::hash<int64_t>{}(v); }
};

std::string doubleText(double v);

template <>
struct ValueTraits<double> {
  static constexpr ColumnKind kind = ColumnKind::Real;
  static SqlValue toSql(double v) { return v; }
  static std::optional<double> fromSql(const SqlValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    return std::nullopt;
  }
  static Json toJson(double v) { return v; }
  static std::string toText(double v) { return doubleText(v); }
  static size_t hash(double v) { return std::hash<double>{}(v); }
};

template <>
struct ValueTraits<DateTime> {
  static constexpr ColumnKind kind = ColumnKind::DateTime;
  static SqlValue toSql(DateTime v) { return toUnixSeconds(v); }
  static std::optional<DateTime> fromSql(const SqlValue& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return fromUnixSeconds(*i);
    return std::nullopt;
  }
  static Json toJson(DateTime v) { return toUnixMillis(v); }
  static std::string toText(DateTime v) { return toLocalTimeText(v); }
  static size_t hash(DateTime v) { return std::hash<int64_t>{}(toUnixMillis(v)); }
};

template <class T>
struct FieldTraits {
  using Base = T;
  static constexpr bool nullable = false;
};
template <class T>
struct FieldTraits<std::optional<T>> {
  using Base = T;
  static constexpr bool nullable = true;
};

inline size_t hashCombine(size_t seed, size_t h) {
  return seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

template <class Row, class F>
void forEachField(F&& f) {
  std::apply([&](const auto&... field) { (f(field), ...); }, Row::fields());
}

}  // namespace detail

// Base of every row class (CRTP). Row classes define `kRowClass`,
// `kTableName`, `tableConstraints()` and `fields()`.
template <class Row>
class RowBase {
 public:
  // Reads each column from the key prefix + "." + column (or the column
  // alone without a prefix). A NULL for a field that is not nullable, a
  // missing column or a value of another kind fails and makes no row.
  static Row fromData(const ResultRow& data, std::string_view prefix = {}) {
    Row row;
    detail::forEachField<Row>([&](const auto& field) {
      using T = std::remove_cvref_t<decltype(row.*(field.member))>;
      using Traits = detail::FieldTraits<T>;
      using Value = detail::ValueTraits<typename Traits::Base>;
      const std::string key =
          prefix.empty() ? std::string(field.column) : std::string(prefix) + "." + field.column;
      const SqlValue* v = data.find(key);
      if (!v) fail(field.name, "the result has no column " + key);
      if (isNull(*v)) {
        if constexpr (Traits::nullable) {
          row.*(field.member) = std::nullopt;
          return;
        } else {
          fail(field.name, "column " + key + " is NULL");
        }
      }
      auto read = Value::fromSql(*v);
      if (!read) fail(field.name, std::string("column ") + key + " does not hold a " +
                                      sqlTypeName(Value::kind) + " value");
      row.*(field.member) = std::move(*read);
    });
    return row;
  }

  // The values to bind, by SQL name in column order: every non-nullable
  // column, and a nullable one when it holds a value or when nullToAbsent is
  // false (then as NULL).
  ColumnValues toColumns(bool nullToAbsent) const {
    ColumnValues out;
    detail::forEachField<Row>([&](const auto& field) {
      const auto& value = self().*(field.member);
      using T = std::remove_cvref_t<decltype(value)>;
      using Traits = detail::FieldTraits<T>;
      using Value = detail::ValueTraits<typename Traits::Base>;
      if constexpr (Traits::nullable) {
        if (value) {
          out.emplace_back(field.column, Value::toSql(*value));
        } else if (!nullToAbsent) {
          out.emplace_back(field.column, SqlValue());
        }
      } else {
        out.emplace_back(field.column, Value::toSql(value));
      }
    });
    return out;
  }

  // Keys are the SQL names in column order; a point in time is its
  // milliseconds since 1970.
  Json toJson() const {
    Json out = Json::object();
    detail::forEachField<Row>([&](const auto& field) {
      const auto& value = self().*(field.member);
      using T = std::remove_cvref_t<decltype(value)>;
      using Traits = detail::FieldTraits<T>;
      using Value = detail::ValueTraits<typename Traits::Base>;
      if constexpr (Traits::nullable) {
        out[field.column] = value ? Value::toJson(*value) : Json(nullptr);
      } else {
        out[field.column] = Value::toJson(value);
      }
    });
    return out;
  }

  // "Row(field: value, ...)" with field names, null for no value.
  std::string toString() const {
    std::string out = std::string(Row::kRowClass) + "(";
    bool first = true;
    detail::forEachField<Row>([&](const auto& field) {
      const auto& value = self().*(field.member);
      using T = std::remove_cvref_t<decltype(value)>;
      using Traits = detail::FieldTraits<T>;
      using Value = detail::ValueTraits<typename Traits::Base>;
      if (!first) out += ", ";
      first = false;
      out += field.name;
      out += ": ";
      if constexpr (Traits::nullable) {
        out += value ? Value::toText(*value) : std::string("null");
      } else {
        out += Value::toText(value);
      }
    });
    return out + ")";
  }

  size_t hashCode() const {
    size_t seed = 0;
    detail::forEachField<Row>([&](const auto& field) {
      const auto& value = self().*(field.member);
      using T = std::remove_cvref_t<decltype(value)>;
      using Traits = detail::FieldTraits<T>;
      using Value = detail::ValueTraits<typename Traits::Base>;
      if constexpr (Traits::nullable) {
        seed = detail::hashCombine(seed, value ? Value::hash(*value) : 0x51ed27);
      } else {
        seed = detail::hashCombine(seed, Value::hash(value));
      }
    });
    return seed;
  }

  bool operator==(const RowBase&) const = default;

 private:
  const Row& self() const { return static_cast<const Row&>(*this); }

  [[noreturn]] static void fail(const char* fieldName, const std::string& why) {
    throw DatabaseError(std::string("cannot read ") + Row::kRowClass + "." + fieldName + ": " + why);
  }
};

// Hash functor for unordered containers of rows.
struct RowHash {
  template <class Row>
  size_t operator()(const Row& row) const {
    return row.hashCode();
  }
};

}  // namespace zw::db
