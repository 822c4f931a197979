#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "database/sql_value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace zw::db {

// One SQLite connection. Not thread-safe by itself: its database object runs
// one statement at a time on it. Every value is bound to a "?" mark; nothing
// is formatted into SQL text here.
class Connection {
 public:
  // Opens (creating when missing) a file; the file is created with mode 0600
  // and an existing one is narrowed to it, since it holds encrypted keys and
  // session tokens. Symbolic links are not followed.
  static std::unique_ptr<Connection> openFile(const std::filesystem::path& path);
  // A new, empty database that lives in memory only.
  static std::unique_ptr<Connection> openMemory();

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  struct WriteOutcome {
    int64_t changes = 0;    // rows changed by the statement
    int64_t lastRowId = 0;  // meaningful for a plain INSERT only
  };

  std::vector<ResultRow> query(const std::string& sql, const std::vector<SqlValue>& args = {});
  WriteOutcome run(const std::string& sql, const std::vector<SqlValue>& args = {});
  // For statements without values (transactions, pragmas, schema).
  void exec(const std::string& sql);

  int userVersion();
  void setUserVersion(int version);

  // Puts a file in write-ahead-log mode (kept in the file from then on),
  // every commit still synced before it returns. A commit then writes its
  // pages once and syncs one file, where the rollback journal syncs the
  // journal and its folder, then the database, and removes the journal; and
  // a read on another connection no longer holds back a commit, nor a commit
  // a read. The switch needs the file to itself: while another connection
  // is reading it, the file keeps its journal for now, without waiting, and
  // a later opening switches it. The log and its index take the file's own
  // mode.
  void useWriteAheadLog();

 private:
  explicit Connection(sqlite3* db);
  sqlite3_stmt* prepare(const std::string& sql, const std::vector<SqlValue>& args);
  [[noreturn]] void fail(const std::string& sql, int code) const;

  sqlite3* db_;
  // Prepared statements by text; the upsert of a big batch reuses one.
  std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

}  // namespace zw::db
