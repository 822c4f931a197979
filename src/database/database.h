#pragma once

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "database/batch.h"
#include "database/connection.h"
#include "database/selectable.h"
#include "database/table.h"
#include "database/watch.h"

namespace zw::db {

// One database: a connection opened on its first statement, its tables,
// its schema version and how an older file is brought up to it.
//
// Thread-safe: statements from any thread run one at a time on the one
// connection. Every write through this object wakes this object's watchers
// of the tables it wrote once it has been committed; writes through another
// object, even on the same file, do not.
//
// Opening: the file (or a new in-memory database) is opened, and its stored
// version (PRAGMA user_version) decides: 0 creates every table in order, the
// current version does nothing, an older one runs the upgrade step, and a
// newer one (or a negative one) is refused with SchemaVersionError. Creation
// or upgrade and the new version are committed together. A refused version
// fails that statement and every later one on the object, so that nothing
// puts a new file in the place of one this program does not know. Any other
// failed opening (a file it may not read, a folder in its place) fails only
// that statement: the person may mend it and try again without a restart.
// A file of a known version is then given the journal its database asks
// for; a refused one is left exactly as it was.
class Database {
 public:
  virtual ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  int schemaVersion() const { return schemaVersion_; }
  // The tables in creation order.
  const std::vector<const TableInfo*>& allTables() const { return allTables_; }

  // Runs a read once.
  std::vector<ResultRow> select(const Query& query);
  // A statement of this object's own that writes `tables`; wakes their
  // watchers. Returns rows changed and the last row id.
  Connection::WriteOutcome runWrite(const Statement& statement,
                                    const std::vector<std::string>& tables);
  // A write that also returns rows (DELETE ... RETURNING): what it removed
  // is read in the same statement, so no other writer can slip in between.
  // Wakes the watchers of `tables` like runWrite.
  std::vector<ResultRow> runWriteReturning(const Statement& statement,
                                           const std::vector<std::string>& tables);
  // A write of one table object of this database.
  Connection::WriteOutcome write(const TableInfo& table, const Statement& statement);
  // Runs every step that `fill` adds, in order, in one transaction. Watchers
  // hear of it once, after the commit; on any failure nothing of it stays,
  // no watcher hears of it, and the error reaches the caller.
  void batch(const std::function<void(Batch&)>& fill);

  // For Selectable: runs `job` now (on the watch thread) and after every
  // write to one of `tables`.
  Subscription watch(std::vector<std::string> tables, std::function<void()> job,
                     std::shared_ptr<DeliveryGate> gate);

 protected:
  // How a file's commits are kept. The rollback journal changes the file
  // itself on every commit, which a watch of the file may rely on; the
  // write-ahead log (Connection::useWriteAheadLog) commits faster and lets
  // reads and commits on other connections go on together.
  enum class Journal { Rollback, WriteAhead };

  // `file` names the database file when the connection opens; an empty
  // function means a new in-memory database.
  Database(int schemaVersion, std::function<std::filesystem::path()> file,
           Journal journal = Journal::Rollback);

  // Called by each concrete class in its constructor.
  void setTables(std::vector<const TableInfo*> tables) { allTables_ = std::move(tables); }
  // Called first in each concrete class's destructor: no watch may run a
  // statement on a half-destroyed object.
  void shutdown();

  // Brings a file of an older stored version up to schemaVersion(); runs in
  // the opening transaction. The default refuses.
  virtual void upgrade(Connection& connection, int from, int to);
  static void createTable(Connection& connection, const TableInfo& table);

  template <class Row>
  Selectable<Row> rows(const Table<Row>& table, std::string sql, std::vector<SqlValue> args = {}) {
    return Selectable<Row>(*this, Query{std::move(sql), std::move(args), {table.sqlName()}},
                           [](const ResultRow& r) { return Row::fromData(r); });
  }

 private:
  Connection& connectionLocked();
  std::unique_ptr<Connection> open();
  void checkOwn(const TableInfo& table) const;

  const int schemaVersion_;
  const std::function<std::filesystem::path()> file_;
  const Journal journal_;
  std::vector<const TableInfo*> allTables_;

  std::mutex mutex_;  // one statement at a time
  std::unique_ptr<Connection> connection_;
  std::exception_ptr refusedVersion_;  // a SchemaVersionError, kept for good

  WatchHub hub_;
};

}  // namespace zw::db

#include "database/selectable_impl.h"
