#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zw::db {

using Json = nlohmann::ordered_json;

// A point in time of a date-time column. Stored as whole Unix seconds: the
// milliseconds are dropped on every write.
using DateTime = std::chrono::system_clock::time_point;

// One value as SQLite holds it: NULL, INTEGER, REAL or TEXT.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// The values a write supplies, by SQL column name, in column order. A column
// that is not in the list is not supplied (SQLite applies its default, or an
// update keeps the stored value).
using ColumnValues = std::vector<std::pair<std::string, SqlValue>>;

inline bool isNull(const SqlValue& v) { return std::holds_alternative<std::monostate>(v); }

template <class T>
SqlValue sqlValue(const std::optional<T>& value) {
  return value ? SqlValue(*value) : SqlValue();
}

// Milliseconds since 1970 divided by 1000, the remainder dropped (towards zero).
int64_t toUnixSeconds(DateTime time);
// The last second a DateTime holds (in the year 2262).
inline constexpr int64_t kLatestUnixSeconds =
    std::chrono::duration_cast<std::chrono::seconds>(DateTime::duration::max()).count();
// A count beyond what a DateTime holds (a damaged row, a partner's time in
// milliseconds) saturates at the nearest end instead of wrapping round to
// another date.
DateTime fromUnixSeconds(int64_t seconds);
int64_t toUnixMillis(DateTime time);
// "2024-01-02 10:00:05.000" in the local time zone.
std::string toLocalTimeText(DateTime time);

// One row of a result: the values by column name as the statement names them.
class ResultRow {
 public:
  ResultRow(std::shared_ptr<const std::vector<std::string>> names, std::vector<SqlValue> values)
      : names_(std::move(names)), values_(std::move(values)) {}

  // nullptr when the result has no column of that name.
  const SqlValue* find(std::string_view name) const;
  // The value of the only or the first column.
  const SqlValue& first() const;
  size_t size() const { return values_.size(); }

 private:
  std::shared_ptr<const std::vector<std::string>> names_;
  std::vector<SqlValue> values_;
};

}  // namespace zw::db
