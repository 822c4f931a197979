/*
 * Wraps one SQLite handle: opens it, runs statements with bound values and turns SQLite's error
 * codes into DatabaseError. query() and run() both go through prepare(), which finds or compiles
 * the statement in a cache keyed by SQL text and binds the values; a StatementReset then makes it
 * reusable. exec() bypasses that cache. The handle is opened without SQLite's own mutex and the
 * cache has no lock, so callers must let one call finish before the next starts.
 */
#include "database/connection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "database/database_error.h"

namespace zw::db {
namespace {

constexpr int kBusyTimeoutMs = 5000;
constexpr size_t kMaxCachedStatements = 64;

// Resets a cached statement however the step loop ends.
struct StatementReset {
  sqlite3_stmt* stmt;
  // Runs on exceptions too. Without the reset a half-stepped SELECT would keep its read lock, and
  // the next bind on the cached statement would fail; clearing drops the copied values.
  ~StatementReset() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

sqlite3* openHandle(const std::string& name, int extraFlags) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | extraFlags;
  const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails; its message must be copied
    // before the close, which accepts null.
    std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    throw DatabaseError("cannot open database " + name + ": " + message, rc);
  }
  sqlite3_extended_result_codes(db, 1);
  // Another worker's connection to the same file may hold the lock for a moment.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  return db;
}

void createPrivateFile(const std::filesystem::path& path) {
  // O_NOFOLLOW makes a symbolic link as the last path component fail here. The mode 0600 applies
  // only to a file created now; an existing one is handled below.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    throw DatabaseError("cannot open database " + path.string() + ": " + std::strerror(errno));
  }
  struct stat st {};
  // Works on the open descriptor, so the file checked is the file changed. A mode of 0644 leaves
  // 0044 under the mask and is narrowed to 0600; a mode of 0600 leaves 0 and needs no change.
  const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                  ((st.st_mode & 0077) == 0 || ::fchmod(fd, 0600) == 0);
  // close() may overwrite errno, which the message below needs.
  const int savedErrno = errno;
  ::close(fd);
  if (!ok) {
    throw DatabaseError("cannot protect database " + path.string() + ": " +
                        std::strerror(savedErrno));
  }
}

}  // namespace

Connection::Connection(sqlite3* db) : db_(db) {}

std::unique_ptr<Connection> Connection::openFile(const std::filesystem::path& path) {
  createPrivateFile(path);
  return std::unique_ptr<Connection>(new Connection(openHandle(path.string(), SQLITE_OPEN_NOFOLLOW)));
}

std::unique_ptr<Connection> Connection::openMemory() {
  return std::unique_ptr<Connection>(new Connection(openHandle(":memory:", SQLITE_OPEN_MEMORY)));
}

Connection::~Connection() {
  // sqlite3_close refuses a handle that still has unfinalized statements, so the cache goes first.
  for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

void Connection::fail(const std::string& sql, int code) const {
  throw DatabaseError(std::string(sqlite3_errmsg(db_)) + " (code " + std::to_string(code) +
                          ") while running: " + sql,
                      code);
}

sqlite3_stmt* Connection::prepare(const std::string& sql, const std::vector<SqlValue>& args) {
  sqlite3_stmt* stmt = nullptr;
  if (auto it = cache_.find(sql); it != cache_.end()) {
    stmt = it->second;
  } else {
    const int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) fail(sql, rc);
    if (!stmt) throw DatabaseError("no statement in: " + sql);
    // A full cache is emptied whole: the 65th distinct text finalizes the 64 before it. No earlier
    // statement may therefore still be in use at this point.
    if (cache_.size() >= kMaxCachedStatements) {
      for (auto& [text, old] : cache_) sqlite3_finalize(old);
      cache_.clear();
    }
    cache_.emplace(sql, stmt);
  }
  // Checked because SQLite would silently run an unbound mark as NULL.
  if (static_cast<int>(args.size()) != sqlite3_bind_parameter_count(stmt)) {
    throw DatabaseError("statement takes " + std::to_string(sqlite3_bind_parameter_count(stmt)) +
                        " values, " + std::to_string(args.size()) + " given: " + sql);
  }
  for (size_t i = 0; i < args.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    int rc = SQLITE_OK;
    if (auto* v = std::get_if<int64_t>(&args[i])) {
      rc = sqlite3_bind_int64(stmt, index, *v);
    } else if (auto* d = std::get_if<double>(&args[i])) {
      rc = sqlite3_bind_double(stmt, index, *d);
    } else if (auto* s = std::get_if<std::string>(&args[i])) {
      // The length is passed, so embedded zero bytes are kept; SQLITE_TRANSIENT has SQLite copy
      // the text, so args need not outlive the call.
      rc = sqlite3_bind_text(stmt, index, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    } else {
      rc = sqlite3_bind_null(stmt, index);
    }
    if (rc != SQLITE_OK) {
      // The caller's StatementReset does not exist yet, so values already bound are dropped here.
      sqlite3_clear_bindings(stmt);
      fail(sql, rc);
    }
  }
  return stmt;
}

std::vector<ResultRow> Connection::query(const std::string& sql,
                                         const std::vector<SqlValue>& args) {
  sqlite3_stmt* stmt = prepare(sql, args);
  StatementReset reset{stmt};
  const int columns = sqlite3_column_count(stmt);
  auto names = std::make_shared<std::vector<std::string>>();
  for (int i = 0; i < columns; ++i) names->emplace_back(sqlite3_column_name(stmt, i));
  std::vector<ResultRow> rows;
  for (;;) {
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE) break;
    if (rc != SQLITE_ROW) fail(sql, rc);
    std::vector<SqlValue> values;
    values.reserve(columns);
    for (int i = 0; i < columns; ++i) {
      switch (sqlite3_column_type(stmt, i)) {
        case SQLITE_INTEGER:
          values.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, i)));
          break;
        case SQLITE_FLOAT:
          values.emplace_back(sqlite3_column_double(stmt, i));
          break;
        case SQLITE_NULL:
          values.emplace_back();
          break;
        default: {
          // Text, and blobs read as their bytes (no column here holds one).
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
          values.emplace_back(std::string(text ? text : "", sqlite3_column_bytes(stmt, i)));
        }
      }
    }
    rows.emplace_back(names, std::move(values));
  }
  return rows;
}

Connection::WriteOutcome Connection::run(const std::string& sql,
                                         const std::vector<SqlValue>& args) {
  sqlite3_stmt* stmt = prepare(sql, args);
  StatementReset reset{stmt};
  int rc;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
  }
  if (rc != SQLITE_DONE) fail(sql, rc);
  // Both numbers belong to the connection: after a statement other than INSERT, UPDATE or DELETE
  // they still show earlier writes.
  return {sqlite3_changes64(db_), sqlite3_last_insert_rowid(db_)};
}

void Connection::useWriteAheadLog() {
  {
    // Busy means another connection is reading the file: not waited for.
    sqlite3_busy_timeout(db_, 0);
    struct WaitAgain {
      sqlite3* db;
      ~WaitAgain() { sqlite3_busy_timeout(db, kBusyTimeoutMs); }
    } waitAgain{db_};
    try {
      query("PRAGMA journal_mode = WAL;");
    } catch (const DatabaseError& e) {
      // Extended codes carry the primary code in the low byte: 517 (SQLITE_BUSY_SNAPSHOT) & 0xff
      // is 5, SQLITE_BUSY.
      const int primary = e.sqliteCode() & 0xff;
      if (primary != SQLITE_BUSY && primary != SQLITE_LOCKED) throw;
    }
  }
  // Runs with the normal wait restored, and also when the switch to WAL was put off.
  exec("PRAGMA synchronous = FULL;");
}

void Connection::exec(const std::string& sql) {
  char* error = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
  if (rc != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errstr(rc);
    sqlite3_free(error);
    throw DatabaseError(message + " (code " + std::to_string(rc) + ") while running: " + sql, rc);
  }
}

// A new file reads as 0, which Database::open() takes as having no tables yet.
int Connection::userVersion() {
  auto rows = query("PRAGMA user_version;");
  if (rows.empty()) throw DatabaseError("PRAGMA user_version gave no row");
  const auto* v = std::get_if<int64_t>(&rows.front().first());
  if (!v) throw DatabaseError("PRAGMA user_version gave no integer");
  return static_cast<int>(*v);
}

void Connection::setUserVersion(int version) {
  // A pragma takes no bound value; the number is the program's own constant.
  exec("PRAGMA user_version = " + std::to_string(version));
}

}  // namespace zw::db
