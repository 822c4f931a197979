// Table definitions, file creation, schema versions and migration.

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "common/app_config.h"
#include "database/app_support_dir.h"
#include "database/local_store_db.h"
#include "database/memory_db.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using testing::DbTest;
using testing::RawDb;
namespace fs = std::filesystem;

class SchemaTest : public DbTest {};

// Compares the statements letter by letter, so even a change of spacing in a table definition
// shows up here. The second half checks that the same text reached the file.
TEST_F(SchemaTest, TablesAreCreatedWithTheirExactDefinitions) {
  LocalStoreDb local;
  MemoryDb memory;
  ServicesDb services;
  PersonalizeDb personal;
  struct Case {
    // Held by reference, so the database objects are declared before the array and outlive it.
    const TableInfo& table;
    const char* sql;
  };
  const Case cases[] = {
      {local.localStore(),
       "CREATE TABLE IF NOT EXISTS local_store (store_key TEXT NOT NULL UNIQUE, store_value TEXT "
       "NOT NULL, PRIMARY KEY(store_key));"},
      {memory.nodes(),
       "CREATE TABLE IF NOT EXISTS nodes (zor_id TEXT PRIMARY KEY, number INTEGER, body TEXT);"},
      {memory.instantValue(),
       "CREATE TABLE IF NOT EXISTS instant_value (inst_key TEXT PRIMARY KEY, inst_value TEXT);"},
      {services.keystore(),
       "CREATE TABLE IF NOT EXISTS keystore (pub_hash TEXT NOT NULL PRIMARY KEY, priority INTEGER "
       "DEFAULT 1000, body TEXT NOT NULL);"},
      {services.coinInfo(),
       "CREATE TABLE IF NOT EXISTS coin_info (currency_id TEXT NOT NULL PRIMARY KEY, symbol TEXT "
       "NOT NULL, network_symbol TEXT NOT NULL, contract TEXT, priority INTEGER DEFAULT 1000, body "
       "TEXT NOT NULL);"},
      {services.exchangeRatio(),
       "CREATE TABLE IF NOT EXISTS exchange_ratio (market_cap_id TEXT NOT NULL, currency_code TEXT "
       "NOT NULL, from_currency_symbol TEXT NOT NULL, to_currency_symbol TEXT NOT NULL, body TEXT "
       "NOT NULL, PRIMARY KEY(from_currency_symbol, to_currency_symbol));"},
      {personal.balance(),
       "CREATE TABLE IF NOT EXISTS balance (pub_hash TEXT NOT NULL, currency_id TEXT NOT NULL, "
       "balance REAL DEFAULT 0, unconfirmed_balance REAL DEFAULT 0, lock_balance REAL DEFAULT 0, "
       "charge_balance REAL DEFAULT 0, body TEXT NOT NULL, PRIMARY KEY(pub_hash, currency_id));"},
      {personal.history(),
       "CREATE TABLE IF NOT EXISTS history (pub_hash TEXT NOT NULL, currency_id TEXT NOT NULL, "
       "tx_id TEXT NOT NULL, status INTEGER DEFAULT 1, address TEXT NOT NULL, recipient TEXT, "
       "amount REAL DEFAULT 0, fee REAL DEFAULT 0, tx_dt INTEGER NOT NULL, data TEXT, body TEXT "
       "NOT NULL, PRIMARY KEY(pub_hash, currency_id, tx_id));"},
      {personal.session(),
       "CREATE TABLE IF NOT EXISTS session (session_id TEXT NOT NULL, pub_hash TEXT, zor_id TEXT, "
       "token TEXT, service_zor_id TEXT, scope_url TEXT, timestamp INTEGER, PRIMARY "
       "KEY(session_id));"},
      {personal.addressBook(),
       "CREATE TABLE IF NOT EXISTS address_book (net_ccy_id TEXT NOT NULL, recipient TEXT NOT "
       "NULL, name TEXT NOT NULL DEFAULT '', use_count INTEGER DEFAULT 0, update_dt INTEGER NOT "
       "NULL, favorite INTEGER DEFAULT 0, body TEXT NOT NULL, PRIMARY KEY(net_ccy_id, "
       "recipient));"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.table.createStatement(), c.sql) << c.table.sqlName();

  // The file holds the same definitions (SQLite drops "IF NOT EXISTS" and the ";").
  personal.allBalance().get();
  // The name is built from the selected network and a suffix: pdb for the personal database, sdb
  // for the services one.
  RawDb raw(appDir() / "Network.MAIN_NET_pdb.db");
  for (const TableInfo* table : personal.allTables()) {
    std::string expected = table->createStatement();
    // "IF NOT EXISTS " is 14 characters long with its last space, so "CREATE TABLE IF NOT EXISTS
    // balance" becomes "CREATE TABLE balance". The next line drops the semicolon.
    expected.erase(expected.find("IF NOT EXISTS "), 14);
    expected.pop_back();
    EXPECT_EQ(raw.column("SELECT sql FROM sqlite_master WHERE name = '" + table->sqlName() + "'"),
              std::vector<std::string>{expected});
  }
}

TEST_F(SchemaTest, KeysNullabilityAndDefaultsFollowTheConstraintTexts) {
  ServicesDb services;
  PersonalizeDb personal;
  // The key is found in both forms: written behind the column, as here, or as a PRIMARY KEY(...)
  // clause at the end of the table, as in the next two checks.
  EXPECT_EQ(services.keystore().primaryKey(), std::vector<std::string>{"pub_hash"});
  EXPECT_EQ(services.exchangeRatio().primaryKey(),
            (std::vector<std::string>{"from_currency_symbol", "to_currency_symbol"}));
  EXPECT_EQ(personal.history().primaryKey(),
            (std::vector<std::string>{"pub_hash", "currency_id", "tx_id"}));
  struct Case {
    const TableInfo& table;
    const char* column;
    bool nullable;
    // A column is required on insert when it is NOT NULL and has no default. The address book's
    // name is NOT NULL with a default, so it is neither nullable nor required.
    bool required;
    // The default as SQL text, so an empty string appears as two quote characters and a number as
    // its digits.
    std::optional<std::string> defaultExpression;
  };
  MemoryDb memory;
  const Case cases[] = {
      {services.keystore(), "pub_hash", false, true, std::nullopt},
      {services.keystore(), "priority", true, false, "1000"},
      {services.coinInfo(), "contract", true, false, std::nullopt},
      {memory.nodes(), "zor_id", true, false, std::nullopt},  // PRIMARY KEY alone allows NULL
      {personal.addressBook(), "name", false, false, "''"},
      {personal.addressBook(), "update_dt", false, true, std::nullopt},
      {personal.history(), "status", true, false, "1"},
      {personal.session(), "session_id", false, true, std::nullopt},
  };
  for (const auto& c : cases) {
    const ColumnDecl* col = c.table.column(c.column);
    // An unknown column yields a null pointer, so the test has to stop here before it reads
    // through it.
    ASSERT_NE(col, nullptr) << c.column;
    EXPECT_EQ(col->nullable, c.nullable) << c.column;
    EXPECT_EQ(col->requiredOnInsert(), c.required) << c.column;
    EXPECT_EQ(col->defaultExpression, c.defaultExpression) << c.column;
  }
}

TEST_F(SchemaTest, MakingAnObjectOpensNothing) {
  {
    // The objects are made and destroyed without running a statement. Opening waits for the first
    // statement, so not even the folder may appear.
    LocalStoreDb local;
    ServicesDb services;
    PersonalizeDb personal;
    MemoryDb memory;
  }
  EXPECT_FALSE(fs::exists(appDir()));
}

// Runs the first statement of each file twice, on a new object each time. The first run has to
// create the tables and stamp the version; the second has to find everything in place and leave
// the bytes alone.
TEST_F(SchemaTest, ANewFileGetsItsTablesInOrderAndItsVersionAndReopeningChangesNothing) {
  struct Case {
    std::function<void()> firstStatement;
    const char* file;
    std::vector<std::string> tables;
    int version;
  };
  const Case cases[] = {
      {[] { LocalStoreDb().getPushToken().getSingleOrNull(); }, "local_channel.db",
       {"local_store"}, 1},
      {[] { ServicesDb().allKeystoreList().get(); }, "Network.MAIN_NET_sdb.db",
       {"keystore", "coin_info", "exchange_ratio"}, 1},
      {[] { PersonalizeDb().allBalance().get(); }, "Network.MAIN_NET_pdb.db",
       {"balance", "history", "session", "address_book"}, 2},
  };
  for (const auto& c : cases) {
    // The database object is a temporary and is gone at the end of its statement, so the raw
    // connection below looks at a file nobody else holds.
    c.firstStatement();
    const fs::path path = appDir() / c.file;
    {
      RawDb raw(path);
      EXPECT_EQ(raw.tables(), c.tables) << c.file;
      EXPECT_EQ(raw.userVersion(), c.version) << c.file;
    }
    // Taken after the raw connection has closed. SQLite moves a write-ahead log back into the file
    // when the last connection goes, so the bytes are complete at this point.
    const std::string before = testing::fileBytes(path);
    c.firstStatement();
    EXPECT_EQ(testing::fileBytes(path), before) << c.file;
  }
}

TEST_F(SchemaTest, FolderAndFilesAreReadableByTheOwnerOnly) {
  // With this mask new files would normally get 0644 and folders 0755. The stricter modes checked
  // below therefore have to come from the database code and not from the environment of the test
  // run.
  const mode_t old = ::umask(022);
  LocalStoreDb local;
  local.setPushToken("t");
  ::umask(old);
  EXPECT_EQ(testing::fileMode(appDir()), 0700u);
  EXPECT_EQ(testing::fileMode(appDir() / "local_channel.db"), 0600u);

  // A file left readable by an earlier program is narrowed when opened.
  const fs::path services = appDir() / "Network.MAIN_NET_sdb.db";
  { std::ofstream(services).flush(); }
  // The mode is set outright and so does not depend on the mask. SQLite takes an empty file for a
  // new database, so opening goes ahead and has to narrow the mode on the way.
  fs::permissions(services, fs::perms(0644));
  ServicesDb().allKeystoreList().get();
  EXPECT_EQ(testing::fileMode(services), 0600u);

  // A symbolic link in place of a database file is not followed.
  const fs::path elsewhere = root() / "elsewhere.db";
  { std::ofstream(elsewhere).flush(); }
  fs::create_symlink(elsewhere, appDir() / "Network.MAIN_NET_pdb.db");
  // The target is an empty file, which SQLite would gladly fill. The error and the size of 0 below
  // show that the link was refused before anything was written through it.
  EXPECT_THROW(PersonalizeDb().allBalance().get(), DatabaseError);
  EXPECT_EQ(fs::file_size(elsewhere), 0u);
}

// The files the refreshes write keep a write-ahead log; like the files, the
// log and its index hold keys and session tokens.
TEST_F(SchemaTest, TheRefreshedFilesKeepAWriteAheadLogReadableByTheOwnerOnly) {
  struct Case {
    const char* file;
    std::function<void()> write;
  };
  const Case cases[] = {
      {"Network.MAIN_NET_pdb.db",
       [] {
         PersonalizeDb().balance().insertOrUpdate(BalanceData("p", "c", 1.5, 0.0, 0.0, 0.0, "{}"));
       }},
      {"Network.MAIN_NET_sdb.db",
       [] { ServicesDb().keystore().insertOrUpdate(KeystoreData("p", 0, "{}")); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = appDir() / c.file;
    const mode_t old = ::umask(022);
    ServicesDb holder;  // keeps a connection open, so the log stays
    PersonalizeDb personal;
    holder.allKeystoreList().get();
    personal.allBalance().get();
    // Writes through a further connection that closes at once. SQLite deletes the log and its
    // index together with the last connection, so without the two objects above there would be
    // nothing left to check.
    c.write();
    ::umask(old);
    // The WAL mode is recorded in the file itself, so a connection that has set nothing reports it
    // too.
    EXPECT_EQ(RawDb(path).column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    for (const char* part : {"-wal", "-shm"}) {
      const fs::path companion = path.string() + part;
      ASSERT_TRUE(fs::exists(companion)) << part;
      EXPECT_EQ(testing::fileMode(companion), 0600u) << part;
    }
  }
}

// A watch that reads while a refresh commits: neither waits for the other,
// and the read sees the file as it was when it began.
TEST_F(SchemaTest, AReadOnAnotherConnectionHoldsBackNoCommit) {
  const fs::path path = appDir() / "Network.MAIN_NET_pdb.db";
  PersonalizeDb personal;
  personal.balance().insertOrUpdate(BalanceData("p", "one", 1.0, 0.0, 0.0, 0.0, "{}"));
  RawDb reader(path);
  // BEGIN alone takes no snapshot in SQLite; the first read does. The SELECT therefore has to run
  // before the write below, or the reader would later see both rows.
  reader.exec("BEGIN; SELECT count(*) FROM balance;");

  const auto started = std::chrono::steady_clock::now();
  ASSERT_NO_THROW(
      personal.balance().insertOrUpdate(BalanceData("p", "two", 2.0, 0.0, 0.0, 0.0, "{}")));
  // The reader keeps its transaction open across the write, so a commit that had to wait for it
  // would throw or run past this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));

  // Still 1, because the open transaction reads the file as of its first SELECT. After COMMIT a
  // new read begins and finds both rows.
  EXPECT_EQ(reader.column("SELECT count(*) FROM balance"), std::vector<std::string>{"1"});
  reader.exec("COMMIT");
  EXPECT_EQ(reader.column("SELECT count(*) FROM balance"), std::vector<std::string>{"2"});
}

// A file an older program left in the rollback journal may be in use by a
// reader when it is opened: it opens at once in its old journal, and a later
// opening switches it.
TEST_F(SchemaTest, AFileBeingReadElsewhereOpensInItsOldJournalAndSwitchesLater) {
  const fs::path path = appDir() / "Network.MAIN_NET_pdb.db";
  PersonalizeDb().balance().insertOrUpdate(BalanceData("p", "one", 1.0, 0.0, 0.0, 0.0, "{}"));
  // Puts the file back into the rollback journal to stand for an older one. SQLite leaves WAL mode
  // only when no other connection is open, which holds because the object in the line above is
  // already gone.
  RawDb(path).exec("PRAGMA journal_mode = DELETE;");
  {
    RawDb reader(path);
    // The SELECT leaves a shared lock until COMMIT. Switching to WAL needs the file exclusively,
    // so the opening below cannot switch and must carry on without it.
    reader.exec("BEGIN; SELECT count(*) FROM balance;");
    const auto started = std::chrono::steady_clock::now();
    PersonalizeDb opened;
    EXPECT_EQ(opened.allBalance().get().size(), 1u);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    EXPECT_EQ(reader.column("PRAGMA journal_mode"), std::vector<std::string>{"delete"});
    // The reader has to finish before the next write: in the rollback journal a commit cannot go
    // through while another connection holds its read lock.
    reader.exec("COMMIT");
    opened.balance().insertOrUpdate(BalanceData("p", "two", 2.0, 0.0, 0.0, 0.0, "{}"));
  }
  // The reader and the first object are closed by now, so this opening gets the file to itself and
  // can make the switch.
  PersonalizeDb later;
  EXPECT_EQ(later.allBalance().get().size(), 2u);
  EXPECT_EQ(RawDb(path).column("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
}

TEST_F(SchemaTest, AFileOfAnUnknownVersionIsRefusedAndLeftAlone) {
  struct Case {
    const char* file;
    // Versions above the one the code writes (1, or 2 for the personal file) and negative ones;
    // both kinds must be refused.
    int storedVersion;
    std::function<void()> statement;
  };
  const Case cases[] = {
      {"local_channel.db", 2, [] { LocalStoreDb().getDeliverScheme().getSingleOrNull(); }},
      {"Network.MAIN_NET_sdb.db", 2, [] { ServicesDb().allKeystoreList().get(); }},
      {"Network.MAIN_NET_sdb.db", -1, [] { ServicesDb().allCoinInfoList().get(); }},
      {"Network.MAIN_NET_pdb.db", 3, [] { PersonalizeDb().allBalance().get(); }},
      {"Network.MAIN_NET_pdb.db", -2, [] { PersonalizeDb().allAddresses().get(); }},
  };
  for (const auto& c : cases) {
    // Some cases use the same file name, so each starts from an empty folder.
    fs::remove_all(appDir());
    fs::create_directories(appDir());
    const fs::path path = appDir() / c.file;
    {
      RawDb raw(path);
      raw.exec("CREATE TABLE future (x TEXT); PRAGMA user_version = " +
               std::to_string(c.storedVersion));
    }
    const std::string before = testing::fileBytes(path);
    EXPECT_THROW(c.statement(), SchemaVersionError) << c.file << " v" << c.storedVersion;
    // Equal bytes show that the version is checked before tables are created, and before a switch
    // to WAL, which would change the file header.
    EXPECT_EQ(testing::fileBytes(path), before) << c.file;
    RawDb raw(path);
    EXPECT_EQ(raw.userVersion(), c.storedVersion);
    EXPECT_EQ(raw.tables(), std::vector<std::string>{"future"});
  }
}

TEST_F(SchemaTest, ARefusedVersionFailsEveryLaterStatementOfThatObject) {
  fs::create_directories(appDir());
  {
    RawDb raw(appDir() / "Network.MAIN_NET_sdb.db");
    raw.exec("PRAGMA user_version = 7");
  }
  ServicesDb services;
  EXPECT_THROW(services.allKeystoreList().get(), SchemaVersionError);
  // With the file gone, an object that looked again would create a fresh one and the insert would
  // succeed. The error and the missing file show that the refusal is remembered by the object.
  fs::remove(appDir() / "Network.MAIN_NET_sdb.db");
  EXPECT_THROW(services.keystore().insertOrUpdate(KeystoreData("a", 1, "{}")), SchemaVersionError);
  EXPECT_FALSE(fs::exists(appDir() / "Network.MAIN_NET_sdb.db"));
  // A new object tries again.
  EXPECT_TRUE(ServicesDb().allKeystoreList().get().empty());
}

// The splash offers to try again after a database failed to open; once
// the person has mended what was wrong, the same object must open it, where
// it kept the first failure until the program was started again.
TEST_F(SchemaTest, AnOpeningThatFailedForAnyOtherReasonIsTriedAgain) {
  fs::create_directories(appDir());
  const fs::path file = appDir() / "Network.MAIN_NET_sdb.db";
  const struct {
    const char* what;
    // Puts something unusable at the path of the file; mend takes it away again, so the next
    // opening finds nothing there and starts a new file.
    std::function<void()> spoil;
    std::function<void()> mend;
  } cases[] = {
      {"a folder where the file belongs",
       [&] {
         fs::remove(file);
         fs::create_directory(file);
       },
       [&] { fs::remove(file); }},
      {"a file that is no database",
       [&] { std::ofstream(file, std::ios::binary) << std::string(4096, 'x'); },
       [&] { fs::remove(file); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ServicesDb fresh;
    c.spoil();
    EXPECT_THROW(fresh.allKeystoreList().get(), DatabaseError);
    c.mend();
    // The object that failed a moment ago now opens the file. A failure of this kind is not kept,
    // unlike a refused version.
    EXPECT_TRUE(fresh.allKeystoreList().get().empty());
    fresh.keystore().insertOrUpdate(KeystoreData("a", 1, "{}"));
    EXPECT_EQ(fresh.allKeystoreList().get().size(), 1u);
    // The log and its index go with the file, so that the next round does not find them beside a
    // different one. Removing a file that does not exist is no error here.
    fs::remove(file);
    fs::remove(appDir() / "Network.MAIN_NET_sdb.db-wal");
    fs::remove(appDir() / "Network.MAIN_NET_sdb.db-shm");
  }
}

TEST_F(SchemaTest, NoFolderMeansNoDatabase) {
  fs::create_directories(root());
  { std::ofstream(appDir()).put('x'); }  // a file where the folder should be
  LocalStoreDb local;
  // The path is taken by a plain file, so the folder cannot be made. The failure has to arrive as
  // a DatabaseError, like other failures to open.
  EXPECT_THROW(local.getPushToken().getSingleOrNull(), DatabaseError);
}

// The personal database as the first release wrote it: no address book.
void writeVersionOnePersonalFile(const fs::path& path) {
  // SQLite creates a missing file but not a missing folder, so callers make the folder first.
  RawDb raw(path);
  // Runs as one script: three tables, one row in each, and last the version mark. A new file has
  // user_version 0; the 1 is what makes the next opening treat it as a file to upgrade.
  raw.exec(
      "CREATE TABLE IF NOT EXISTS balance (pub_hash TEXT NOT NULL, currency_id TEXT NOT NULL, "
      "balance REAL DEFAULT 0, unconfirmed_balance REAL DEFAULT 0, lock_balance REAL DEFAULT 0, "
      "charge_balance REAL DEFAULT 0, body TEXT NOT NULL, PRIMARY KEY(pub_hash, currency_id));"
      "CREATE TABLE IF NOT EXISTS history (pub_hash TEXT NOT NULL, currency_id TEXT NOT NULL, "
      "tx_id TEXT NOT NULL, status INTEGER DEFAULT 1, address TEXT NOT NULL, recipient TEXT, "
      "amount REAL DEFAULT 0, fee REAL DEFAULT 0, tx_dt INTEGER NOT NULL, data TEXT, body TEXT "
      "NOT NULL, PRIMARY KEY(pub_hash, currency_id, tx_id));"
      "CREATE TABLE IF NOT EXISTS session (session_id TEXT NOT NULL, pub_hash TEXT, zor_id TEXT, "
      "token TEXT, service_zor_id TEXT, scope_url TEXT, timestamp INTEGER, PRIMARY "
      "KEY(session_id));"
      "INSERT INTO balance VALUES ('ph', '000000000001', 1.5, 0, 0, 0, '{}');"
      "INSERT INTO history VALUES ('ph', '000000000001', 'tx1', 1, 'from', 'to', 2.5, 0.1, "
      "1700000000, NULL, '{\"h\":1}');"
      "INSERT INTO session VALUES ('s1', 'ph', 'zid', 'tok', 'svc', 'https://scope', 1700000100);"
      "PRAGMA user_version = 1;");
}

TEST_F(SchemaTest, AVersionOnePersonalFileGainsAnEmptyAddressBookAndKeepsItsRows) {
  fs::create_directories(appDir());
  const fs::path path = appDir() / "Network.MAIN_NET_pdb.db";
  writeVersionOnePersonalFile(path);

  PersonalizeDb personal;
  // The first statement opens the file and so runs the upgrade; the rows read from here on are
  // those written under version 1.
  const auto balances = personal.allBalance().get();
  ASSERT_EQ(balances.size(), 1u);
  EXPECT_EQ(balances[0].balance, 1.5);
  const auto history = personal.findHistory("ph", "000000000001", "tx1").getSingle();
  EXPECT_EQ(history.recipient, "to");
  EXPECT_EQ(toUnixSeconds(history.txDt), 1700000000);
  const auto session = personal.findSession("s1").getSingle();
  EXPECT_EQ(session.token, "tok");
  EXPECT_TRUE(personal.allAddresses().get().empty());
  {
    RawDb raw(path);
    EXPECT_EQ(raw.userVersion(), 2);
    // The address book comes last, the same order as in a new file, so upgraded and new files do
    // not differ in their list of tables.
    EXPECT_EQ(raw.tables(),
              (std::vector<std::string>{"balance", "history", "session", "address_book"}));
  }
  const std::string migrated = testing::fileBytes(path);
  PersonalizeDb again;
  EXPECT_EQ(again.allBalance().get(), balances);
  // The file is at version 2 by now, so a second opening has no upgrade to do and must not write
  // to it.
  EXPECT_EQ(testing::fileBytes(path), migrated);
}

TEST_F(SchemaTest, AFailedUpgradeLeavesTheFileAtVersionOne) {
  fs::create_directories(appDir());
  const fs::path path = appDir() / "Network.MAIN_NET_pdb.db";
  writeVersionOnePersonalFile(path);
  {
    RawDb raw(path);
    // Tables and indexes share one set of names in SQLite, so creating the address_book table
    // fails in the middle of the upgrade.
    raw.exec("CREATE INDEX address_book ON balance(body)");  // takes the table's name
  }
  PersonalizeDb personal;
  EXPECT_THROW(personal.allBalance().get(), DatabaseError);
  RawDb raw(path);
  // The version must not move ahead of the tables: a file marked 2 without an address book would
  // not be upgraded again. The index is not listed below, as tables() asks for tables alone.
  EXPECT_EQ(raw.userVersion(), 1);
  EXPECT_EQ(raw.tables(), (std::vector<std::string>{"balance", "history", "session"}));
}

TEST_F(SchemaTest, PerNetworkFilesFollowTheNetworkSelectedWhenTheConnectionOpens) {
  ServicesDb mainDb;
  // This write opens the main network's file, and the object stays bound to it through the
  // switches that follow.
  mainDb.keystore().insertOrUpdate(KeystoreData("main-wallet", 0, "{}"));

  auto createdOnMain = std::make_unique<ServicesDb>();
  config::setNetwork(Network::TEST_NET);
  // The object was made under the main network but has run no statement yet. Its first one comes
  // after the switch, so the row lands in the test network's file.
  createdOnMain->keystore().insertOrUpdate(KeystoreData("test-wallet", 0, "{}"));
  PersonalizeDb().allBalance().get();

  EXPECT_TRUE(fs::exists(appDir() / "Network.TEST_NET_sdb.db"));
  EXPECT_TRUE(fs::exists(appDir() / "Network.TEST_NET_pdb.db"));
  // The personal database was first used after the switch, so no such file was made for the main
  // network.
  EXPECT_FALSE(fs::exists(appDir() / "Network.MAIN_NET_pdb.db"));
  ASSERT_EQ(ServicesDb().allKeystoreList().get().size(), 1u);
  EXPECT_EQ(ServicesDb().allKeystoreList().get()[0].pubHash, "test-wallet");
  // An opened object stays on its file; the main network's rows are kept.
  EXPECT_EQ(mainDb.allKeystoreList().get()[0].pubHash, "main-wallet");
  config::setNetwork(Network::MAIN_NET);
  EXPECT_EQ(ServicesDb().allKeystoreList().get()[0].pubHash, "main-wallet");
  config::setNetwork(Network::DEV_NET);
  // A read is enough to create the file for a network that has not been used before.
  ServicesDb().allKeystoreList().get();
  EXPECT_TRUE(fs::exists(appDir() / "Network.DEV_NET_sdb.db"));
}

}  // namespace
}  // namespace zw::db
