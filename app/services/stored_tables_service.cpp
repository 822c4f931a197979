/*
 * Turns the contents of an open database into tables of text for display. A read finds the
 * database, walks the tables it declares, selects their columns and converts each value to a cell;
 * keystore bodies lose their "crypto" member on the way. Finding the database and reading it are
 * kept apart, so that isOpen can answer without a query.
 */
#include "services/stored_tables_service.h"

#include <nlohmann/json.hpp>

#include "bridge/tasks.h"
#include "common/json_reader.h"
#include "database/db_config.h"
#include "database/local_store_db.h"
#include "database/sql_value.h"
#include "database/table_info.h"
#include "network/config/not_initialized_error.h"
#include "services/config_service.h"

namespace zw::services {
namespace {

QString storedCellText(const db::SqlValue& value) {
  if (const auto* i = std::get_if<int64_t>(&value)) return QString::number(*i);
  // Seventeen significant digits are enough to tell any two doubles apart; the price is that 0.1
  // is shown as 0.10000000000000001.
  if (const auto* d = std::get_if<double>(&value)) return QString::number(*d, 'g', 17);
  if (const auto* s = std::get_if<std::string>(&value)) return QString::fromStdString(*s);
  // Reached by whatever is neither integer, double nor text.
  return QStringLiteral("NULL");
}

std::shared_ptr<db::Database> storedDatabase(StoredDatabase which) {
  try {
    switch (which) {
      case StoredDatabase::Memory:
        return db::memoryDb();
      case StoredDatabase::LocalStore:
        return ConfigService::localStore();
      case StoredDatabase::Services:
        return db::serviceDb();
      case StoredDatabase::Personal:
        return db::personalizeDb();
    }
  } catch (const std::exception&) {
    // Not set yet: not open.
  }
  // Reached after a getter threw; callers treat this the same as a getter that returned null.
  return nullptr;
}

std::vector<ShownTable> readTables(db::Database& database) {
  std::vector<ShownTable> out;
  for (const db::TableInfo* table : database.allTables()) {
    ShownTable shown;
    shown.name = QString::fromStdString(table->sqlName());
    // Limits the special treatment to this one table: a column called "body" elsewhere is shown as
    // stored.
    const bool keystore = table->sqlName() == "keystore";
    std::string select = "SELECT ";
    // The same column list gives the headings, the query and the cells, which keeps them in one
    // order. Columns a and b of table t give SELECT "a", "b" FROM "t".
    for (size_t i = 0; i < table->columns().size(); ++i) {
      const std::string& column = table->columns()[i].name;
      shown.columns << QString::fromStdString(column);
      // Names of our own schema, quoted all the same.
      select += (i ? ", \"" : "\"") + column + "\"";
    }
    select += " FROM \"" + table->sqlName() + "\"";
    for (const db::ResultRow& row : database.select(db::Query{select, {}, {table->sqlName()}})) {
      QStringList cells;
      for (const auto& column : table->columns()) {
        const db::SqlValue* value = row.find(column.name);
        if (!value) {
          // A column the row lacks still takes an empty cell, or the cells after it would slide
          // under the wrong headings. A stored NULL reads "NULL" instead.
          cells << QString();
        } else if (keystore && column.name == "body" &&
                   std::holds_alternative<std::string>(*value)) {
          cells << StoredTablesService::withoutCrypto(std::get<std::string>(*value));
        } else {
          cells << storedCellText(*value);
        }
      }
      shown.rows.push_back(cells);
    }
    out.push_back(std::move(shown));
  }
  return out;
}

}  // namespace

bool StoredTablesService::isOpen(StoredDatabase which) { return storedDatabase(which) != nullptr; }

QCoro::Task<std::vector<ShownTable>> StoredTablesService::read(StoredDatabase which) {
  auto read = [which] {
    // Looked up again on the worker, since an earlier isOpen may no longer hold. The shared
    // pointer keeps the database alive during the read.
    const std::shared_ptr<db::Database> database = storedDatabase(which);
    if (!database) throw config::NotInitializedError();
    return readTables(*database);
  };
  co_return co_await bridge::Tasks::run(bridge::Lane::Pool, read);
}

QString StoredTablesService::withoutCrypto(const std::string& keystoreJson) {
  nlohmann::json json;
  try {
    // The local variable named json hides the namespace, hence the full qualification.
    json = zw::json::parse(keystoreJson);
  } catch (const nlohmann::json::parse_error&) {
    return QStringLiteral("(not a keystore)");
  }
  // Has to come before the erase, which throws on a value that is neither null nor a container,
  // such as a number.
  if (!json.is_object()) return QStringLiteral("(not a keystore)");
  // Does nothing when the member is absent; {"name":"a","crypto":{}} becomes {"name":"a"}.
  json.erase("crypto");
  // Written on one line. With the replace handler, invalid UTF-8 becomes the replacement
  // character, where the default would throw.
  return QString::fromStdString(
      json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace zw::services
