#include "support/refused_writes.h"

#include <sqlite3.h>

#include <stdexcept>

namespace zw::apptest {
namespace {

void run(const std::filesystem::path& database, const std::string& sql) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open(database.c_str(), &db);
  // The wallet's own writers (the coin list at start) may hold the file for
  // a moment: wait as the wallet's connections do, not fail at once.
  if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 5000);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  const std::string message = db ? sqlite3_errmsg(db) : "out of memory";
  sqlite3_close(db);
  if (rc != SQLITE_OK) throw std::runtime_error(database.string() + ": " + message);
}

}  // namespace

RefusedWrites::RefusedWrites(const std::filesystem::path& database, const std::string& table)
    : database_(database) {
  run(database_, "CREATE TRIGGER refused_writes BEFORE INSERT ON " + table +
                     " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
}

RefusedWrites::~RefusedWrites() {
  try {
    run(database_, "DROP TRIGGER IF EXISTS refused_writes;");
  } catch (...) {
    // The test's folder goes with it.
  }
}

}  // namespace zw::apptest
