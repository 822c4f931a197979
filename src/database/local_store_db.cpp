/*
 * Stores single values under fixed keys in one key-value table, and reads them back as plain
 * strings without a row class. Reads go through storeValue, which turns a result row into its
 * text. Writes go through runWrite or runWriteReturning and name local_store as the table they
 * change. The key names are spelled out in each statement, so a key must be changed in all of its
 * statements together.
 */
#include "database/local_store_db.h"

#include "database/app_support_dir.h"

namespace zw::db {

// The unique store_key is what the OR REPLACE and OR IGNORE statements below rely on: without it
// they would add a second row for the same key.
LocalStore::LocalStore(Database& db)
    : TableInfo(
          db, "local_store",
          {ColumnDecl("store_key", "storeKey", "local_store", ColumnKind::Text, "NOT NULL UNIQUE"),
           ColumnDecl("store_value", "storeValue", "local_store", ColumnKind::Text, "NOT NULL")},
          {"PRIMARY KEY(store_key)"}) {}

// The Database base is built before localStore_, so the table may take a reference to it; the
// table is registered once it exists.
LocalStoreDb::LocalStoreDb() : Database(1, [] { return getLocalStoreFile(); }), localStore_(*this) {
  setTables({&localStore_});
}

// Runs while localStore_ still exists; the base destructor would run only after that member is
// gone.
LocalStoreDb::~LocalStoreDb() { shutdown(); }

// The statement must select a column named store_value and take no parameters, as none are bound
// here.
Selectable<std::string> LocalStoreDb::storeValue(std::string sql) {
  return Selectable<std::string>(*this, Query{std::move(sql), {}, {"local_store"}},
                                 [](const ResultRow& row) {
                                   const SqlValue* v = row.find("store_value");
                                   const auto* text = v ? std::get_if<std::string>(v) : nullptr;
                                   // Reached when the column is absent from the result as well as
                                   // when it holds null or another type.
                                   if (!text) throw DatabaseError("store_value is not a text");
                                   return *text;
                                 });
}

Selectable<std::string> LocalStoreDb::getDeliverScheme() {
  return storeValue(
      "SELECT store_value FROM local_store WHERE store_key = 'deliverScheme' LIMIT 1");
}

// A replace deletes the old row and inserts a new one, so the row id changes: with the link at id
// 1 and the token at id 2, the next link gets id 3.
int64_t LocalStoreDb::setDeliverScheme(const std::string& link) {
  return runWrite({"INSERT OR REPLACE INTO local_store(store_key, store_value) VALUES "
                   "('deliverScheme', ?)",
                   {link}},
                  {"local_store"})
      .lastRowId;
}

int64_t LocalStoreDb::deleteDeliverScheme() {
  return runWrite({"DELETE FROM local_store WHERE store_key = 'deliverScheme'", {}},
                  {"local_store"})
      .changes;
}

std::optional<std::string> LocalStoreDb::takeDeliverScheme() {
  const auto rows = runWriteReturning(
      {"DELETE FROM local_store WHERE store_key = 'deliverScheme' RETURNING store_value", {}},
      {"local_store"});
  if (rows.empty()) return std::nullopt;
  const SqlValue* v = rows.front().find("store_value");
  const auto* text = v ? std::get_if<std::string>(v) : nullptr;
  if (!text) throw DatabaseError("store_value is not a text");
  return *text;
}

// When a link is already stored, the key conflict makes the insert do nothing; 0 rows change and
// the result is false.
bool LocalStoreDb::restoreDeliverScheme(const std::string& link) {
  return runWrite({"INSERT OR IGNORE INTO local_store(store_key, store_value) VALUES "
                   "('deliverScheme', ?)",
                   {link}},
                  {"local_store"})
             .changes == 1;
}

Selectable<std::string> LocalStoreDb::getPushToken() {
  return storeValue("SELECT store_value FROM local_store WHERE store_key = 'pushToken' LIMIT 1");
}

int64_t LocalStoreDb::setPushToken(const std::string& token) {
  return runWrite(
             {"INSERT OR REPLACE INTO local_store(store_key, store_value) VALUES ('pushToken', ?)",
              {token}},
             {"local_store"})
      .lastRowId;
}

}  // namespace zw::db
