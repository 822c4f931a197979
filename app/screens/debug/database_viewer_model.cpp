/*
 * Reads a whole database into display text, table by table. The column list of a table drives both
 * its SELECT and the order of its cells, so headings and cells line up. Cells become text by their
 * stored type, except a keystore body, which first loses its key material.
 */
#include "screens/debug/database_viewer_model.h"

#include <nlohmann/json.hpp>

#include "common/json_reader.h"
#include "database/sql_value.h"
#include "database/table_info.h"

namespace zw::debug {
namespace {

QString cellText(const db::SqlValue& value) {
  if (const auto* i = std::get_if<int64_t>(&value)) return QString::number(*i);
  // 17 significant digits tell any two doubles apart, at the price of showing 0.1 as
  // 0.10000000000000001.
  if (const auto* d = std::get_if<double>(&value)) return QString::number(*d, 'g', 17);
  if (const auto* s = std::get_if<std::string>(&value)) return QString::fromStdString(*s);
  return QStringLiteral("NULL");
}

}  // namespace

QString DatabaseViewerModel::withoutCrypto(const std::string& keystoreJson) {
  nlohmann::json json;
  try {
    json = zw::json::parse(keystoreJson);
  } catch (const nlohmann::json::parse_error&) {
    return QStringLiteral("(not a keystore)");
  }
  // Valid JSON such as "[1]" must stop here, because erasing by key throws on anything but an
  // object.
  if (!json.is_object()) return QStringLiteral("(not a keystore)");
  // Only the top-level member is removed; erasing an absent key does nothing.
  json.erase("crypto");
  // The replace handler puts a substitute character in place of invalid UTF-8, where the default
  // would throw and end the whole read.
  return QString::fromStdString(
      json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::vector<ShownTable> DatabaseViewerModel::read(db::Database& database) {
  std::vector<ShownTable> out;
  for (const db::TableInfo* table : database.allTables()) {
    ShownTable shown;
    shown.name = QString::fromStdString(table->sqlName());
    const bool keystore = table->sqlName() == "keystore";
    // A keystore table with columns id and body gives SELECT "id", "body" FROM "keystore".
    std::string select = "SELECT ";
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
        // A column absent from the row still takes an empty cell, so later cells stay under their
        // headings; a stored null reads "NULL" instead.
        if (!value) {
          cells << QString();
        } else if (keystore && column.name == "body" &&
                   std::holds_alternative<std::string>(*value)) {
          cells << withoutCrypto(std::get<std::string>(*value));
        } else {
          cells << cellText(*value);
        }
      }
      shown.rows.push_back(cells);
    }
    out.push_back(std::move(shown));
  }
  return out;
}

}  // namespace zw::debug
