/*
 * Owns one lazily opened connection and runs every statement on it under a single mutex. The first
 * statement opens the database, checks its stored schema version and creates or upgrades the
 * tables; later ones reuse the connection. A write runs its statement, releases the lock and only
 * then tells the watchers, so a failed write throws before any watcher is woken. batch() follows
 * the same path but wraps its steps in one transaction.
 */
#include "database/database.h"

#include <algorithm>

#include "common/log.h"

namespace zw::db {
namespace {

// Rolls back unless committed.
class Transaction {
 public:
  // IMMEDIATE takes the write lock at once, so what is read inside the transaction can't be
  // changed by another connection before the commit. If it throws, no transaction began and the
  // destructor doesn't run.
  explicit Transaction(Connection& c) : connection_(c) { connection_.exec("BEGIN IMMEDIATE"); }
  ~Transaction() {
    if (!done_) {
      try {
        connection_.exec("ROLLBACK");
      } catch (...) {
        // SQLite may already have rolled back on its own; a destructor has
        // nowhere else to say so.
        logCaughtFailure(LogChannel::Main, "[Database] rolling back failed: ");
      }
    }
  }
  void commit() {
    connection_.exec("COMMIT");
    // Set only after COMMIT succeeded; if that throws, the destructor still tries to roll back.
    done_ = true;
  }

 private:
  Connection& connection_;
  bool done_ = false;
};

}  // namespace

Database::Database(int schemaVersion, std::function<std::filesystem::path()> file, Journal journal)
    : schemaVersion_(schemaVersion), file_(std::move(file)), journal_(journal) {}

Database::~Database() { shutdown(); }

void Database::shutdown() { hub_.stop(); }

void Database::upgrade(Connection&, int from, int to) {
  throw SchemaVersionError("no upgrade from schema version " + std::to_string(from) + " to " +
                           std::to_string(to));
}

void Database::createTable(Connection& connection, const TableInfo& table) {
  connection.exec(table.createStatement());
}

std::unique_ptr<Connection> Database::open() {
  std::string name = ":memory:";
  std::unique_ptr<Connection> connection;
  if (file_) {
    const std::filesystem::path path = file_();
    name = path.string();
    connection = Connection::openFile(path);
  } else {
    connection = Connection::openMemory();
  }
  auto check = [&](int stored) {
    // With schemaVersion_ at 3, stored versions 0 to 3 pass, while 4 and -1 are refused.
    if (stored < 0 || stored > schemaVersion_) {
      throw SchemaVersionError("database " + name + " has schema version " +
                               std::to_string(stored) + ", which this program does not know (" +
                               std::to_string(schemaVersion_) + " or older)");
    }
  };
  int stored = connection->userVersion();
  check(stored);
  if (stored != schemaVersion_) {
    Transaction tx(*connection);
    // Another connection to the file may have done it meanwhile.
    stored = connection->userVersion();
    check(stored);
    if (stored != schemaVersion_) {
      if (stored == 0) {
        for (const TableInfo* table : allTables_) createTable(*connection, *table);
      } else {
        upgrade(*connection, stored, schemaVersion_);
      }
      connection->setUserVersion(schemaVersion_);
    }
    tx.commit();
  }
  // SQLite can't switch to WAL inside a transaction, so this follows the commit.
  if (file_ && journal_ == Journal::WriteAhead) connection->useWriteAheadLog();
  return connection;
}

// The caller must hold mutex_. Only a refused version is remembered; after any other failure
// connection_ stays null and the next statement tries to open again.
Connection& Database::connectionLocked() {
  if (connection_) return *connection_;
  if (refusedVersion_) std::rethrow_exception(refusedVersion_);
  try {
    connection_ = open();
  } catch (const SchemaVersionError&) {
    refusedVersion_ = std::current_exception();
    throw;
  }
  return *connection_;
}

void Database::checkOwn(const TableInfo& table) const {
  // Compares object identity: a table of the same name in another Database on the same file is
  // refused too.
  if (&table.database() != this) {
    throw DatabaseError("table " + table.sqlName() + " belongs to another database object");
  }
}

std::vector<ResultRow> Database::select(const Query& query) {
  std::lock_guard lock(mutex_);
  return connectionLocked().query(query.sql, query.args);
}

Connection::WriteOutcome Database::runWrite(const Statement& statement,
                                            const std::vector<std::string>& tables) {
  Connection::WriteOutcome outcome;
  {
    std::lock_guard lock(mutex_);
    outcome = connectionLocked().run(statement.sql, statement.args);
  }
  // Told outside the lock: mutex_ isn't recursive, and a watcher's select() needs it.
  hub_.notify(tables);
  return outcome;
}

std::vector<ResultRow> Database::runWriteReturning(const Statement& statement,
                                                   const std::vector<std::string>& tables) {
  std::vector<ResultRow> rows;
  {
    std::lock_guard lock(mutex_);
    rows = connectionLocked().query(statement.sql, statement.args);
  }
  hub_.notify(tables);
  return rows;
}

Connection::WriteOutcome Database::write(const TableInfo& table, const Statement& statement) {
  checkOwn(table);
  return runWrite(statement, {table.sqlName()});
}

void Database::batch(const std::function<void(Batch&)>& fill) {
  Batch batch;
  // Runs before the lock is taken, so fill may call select() on this object without deadlock.
  fill(batch);
  std::vector<std::string> tables;
  for (const auto& [table, statement] : batch.steps()) {
    // Every step is checked before the transaction begins, so a foreign table fails the batch with
    // nothing written.
    checkOwn(*table);
    // Names each table once: steps on balance, coin_info, balance give two names.
    if (std::find(tables.begin(), tables.end(), table->sqlName()) == tables.end()) {
      tables.push_back(table->sqlName());
    }
  }
  {
    std::lock_guard lock(mutex_);
    Connection& connection = connectionLocked();
    // Declared after lock, so a rollback still runs under the mutex.
    Transaction tx(connection);
    for (const auto& [table, statement] : batch.steps()) {
      connection.run(statement.sql, statement.args);
    }
    tx.commit();
  }
  if (!tables.empty()) hub_.notify(tables);
}

Subscription Database::watch(std::vector<std::string> tables, std::function<void()> job,
                             std::shared_ptr<DeliveryGate> gate) {
  return hub_.add(std::move(tables), std::move(job), std::move(gate));
}

}  // namespace zw::db
