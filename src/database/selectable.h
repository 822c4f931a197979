#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/database_error.h"
#include "database/sql_value.h"
#include "database/watch.h"

namespace zw::db {

class Database;

// A named read: fixed SQL text, the values bound to its marks in order, and
// the tables it reads (whose writes re-run it when watched).
struct Query {
  std::string sql;
  std::vector<SqlValue> args;
  std::vector<std::string> readsTables;
};

// Included through database/database.h, which completes the templates below.
//
// A named read bound to its database object, with how each result row
// becomes a value. Run it once, or watch it. A selectable and its
// subscriptions are used while the database object lives; destroying the
// object ends its watches.
template <class T>
class Selectable {
 public:
  using Mapper = std::function<T(const ResultRow&)>;

  Selectable(Database& db, Query query, Mapper mapper)
      : db_(&db), query_(std::move(query)), mapper_(std::move(mapper)) {}

  const Query& query() const { return query_; }

  // Every row, in the order SQLite returns them.
  std::vector<T> get() const { return mapAll(query_, mapper_, *db_); }
  // Exactly one row; any other count is a RowCountError.
  T getSingle() const { return single(get()); }
  // One row or none; more than one is a RowCountError.
  std::optional<T> getSingleOrNull() const { return singleOrNull(get()); }

  // The first result comes soon after the call, on the executor; then one
  // after each committed write to a table the query reads. A failing run is
  // handed to onError (when given) and the watch goes on.
  Subscription watch(Executor executor, std::function<void(const std::vector<T>&)> onData,
                     ErrorHandler onError = {}) const {
    return watchAs<std::vector<T>>(
        std::move(executor), [](std::vector<T> rows) { return rows; }, std::move(onData),
        std::move(onError));
  }
  // A result that is not exactly one row arrives as an error.
  Subscription watchSingle(Executor executor, std::function<void(const T&)> onData,
                           ErrorHandler onError = {}) const {
    return watchAs<T>(std::move(executor), &Selectable::single, std::move(onData),
                      std::move(onError));
  }
  Subscription watchSingleOrNull(Executor executor,
                                 std::function<void(const std::optional<T>&)> onData,
                                 ErrorHandler onError = {}) const {
    return watchAs<std::optional<T>>(std::move(executor), &Selectable::singleOrNull,
                                     std::move(onData), std::move(onError));
  }

 private:
  static std::vector<T> mapAll(const Query& query, const Mapper& mapper, Database& db);

  static T single(std::vector<T> rows) {
    if (rows.size() != 1) {
      throw RowCountError("expected exactly one row, got " + std::to_string(rows.size()));
    }
    return std::move(rows.front());
  }
  static std::optional<T> singleOrNull(std::vector<T> rows) {
    if (rows.size() > 1) {
      throw RowCountError("expected one row or none, got " + std::to_string(rows.size()));
    }
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
  }

  template <class R>
  Subscription watchAs(Executor executor, std::function<R(std::vector<T>)> shape,
                       std::function<void(const R&)> onData, ErrorHandler onError) const;

  Database* db_;
  Query query_;
  Mapper mapper_;
};

}  // namespace zw::db
