// The row and table pattern every table shares: validation, the writes,
// row forms, date-time storage and batches.

#include <cstdlib>
#include <ctime>
#include <limits>
#include <unordered_set>

#include "database/memory_db.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using namespace std::chrono_literals;
using testing::DbTest;
using testing::RawDb;

class TableLayerTest : public DbTest {};

// Puts a bar after each problem, so one text comparison covers the number, the order and the
// wording, and no problems give an empty text.
std::string problems(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& p : list) out += p + "|";
  return out;
}

TEST_F(TableLayerTest, ValidationNamesEachFailingFieldWithItsReason) {
  ServicesDb db;
  const auto& coins = db.coinInfo();
  struct Case {
    ColumnValues values;
    // When false, a required column may be absent, as in the third case, which has neither symbol
    // nor body and still passes.
    bool inserting;
    const char* expected;
  };
  // An absent column and an explicit null give different reasons, and a null contract is accepted
  // because that column is nullable. Known columns are reported by field name, such as currencyId,
  // an unknown one by the text given. SQL cannot bind a column name as a parameter, so unknown
  // names have to be refused before they reach a statement.
  const Case cases[] = {
      {{{"currency_id", "1"}, {"symbol", "Z"}, {"network_symbol", "ZOR"}, {"body", "{}"}}, true,
       ""},
      {{{"currency_id", "1"}, {"network_symbol", "ZOR"}, {"body", "{}"}}, true,
       "symbol: is required, but missing|"},
      {{{"currency_id", "1"}, {"network_symbol", "ZOR"}}, false, ""},
      {{{"currency_id", "1"}, {"symbol", SqlValue()}, {"network_symbol", "ZOR"}, {"body", "{}"}},
       true, "symbol: must not be null|"},
      {{{"currency_id", "1"}, {"symbol", "Z"}, {"network_symbol", "ZOR"}, {"body", "{}"},
        {"priority", "first"}},
       true, "priority: is not a value of type INTEGER|"},
      {{{"currency_id", "1"}, {"symbol", "Z"}, {"network_symbol", "ZOR"}, {"body", "{}"},
        {"contract", SqlValue()}},
       true, ""},
      {{{"currency_id", "1"}, {"symbol", "Z"}, {"network_symbol", "ZOR"}, {"body", "{}"},
        {"symbol) VALUES (1); DROP TABLE coin_info; --", "x"}},
       true, "symbol) VALUES (1); DROP TABLE coin_info; --: is not a column of coin_info|"},
      {{}, true,
       "currencyId: is required, but missing|symbol: is required, but missing|networkSymbol: is "
       "required, but missing|body: is required, but missing|"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(problems(coins.validateIntegrity(c.values, c.inserting)), c.expected);
  }
  // A refused row writes nothing and the error lists every problem.
  try {
    // Uses the column map form because a CoinInfoData cannot be built without a symbol and a body.
    coins.insertOrUpdate(ColumnValues{{"currency_id", "1"}, {"network_symbol", "ZOR"}});
    ADD_FAILURE() << "a coin without symbol was written";
  } catch (const InvalidDataError& e) {
    EXPECT_EQ(e.problems(), (std::vector<std::string>{"symbol: is required, but missing",
                                                      "body: is required, but missing"}));
    EXPECT_NE(std::string(e.what()).find("symbol"), std::string::npos);
  }
  EXPECT_TRUE(db.allCoinInfoList().get().empty());
  // Real values are never statement text.
  db.coinInfo().insertOrUpdate(
      CoinInfoData("'); DROP TABLE coin_info; --", "Z", "ZOR", std::nullopt, 1, "{}"));
  // The read needs the table to be there still, so it shows both that the quote did not end the
  // statement and that the text was stored unchanged.
  EXPECT_EQ(db.allCoinInfoList().get().at(0).currencyId, "'); DROP TABLE coin_info; --");
}

TEST_F(TableLayerTest, InsertOrUpdateKeepsStoredValuesOfColumnsItDoesNotSupply) {
  ServicesDb db;
  db.keystore().insertOrUpdate(KeystoreData("ph", std::nullopt, "v1"));
  // A null priority on the first insert leaves the column to its default of 1000. On a later
  // upsert null leaves the stored 5 alone and does not bring the default back.
  EXPECT_EQ(db.findKeystore("ph").getSingle().priority, 1000);
  db.keystore().insertOrUpdate(KeystoreData("ph", 5, "v1"));
  db.keystore().insertOrUpdate(KeystoreData("ph", std::nullopt, "v2"));
  EXPECT_EQ(db.findKeystore("ph").getSingle(), KeystoreData("ph", 5, "v2"));

  db.coinInfo().insertOrUpdate(CoinInfoData("c1", "T", "ZOR", "ab12", 3, "{}"));
  // Null contract and priority are left out of the update, so ab12 and 3 remain. It follows that
  // upserting a row object cannot clear a column to null; replace can.
  db.coinInfo().insertOrUpdate(CoinInfoData("c1", "T2", "ZOR", std::nullopt, std::nullopt, "{1}"));
  EXPECT_EQ(db.findCoinInfo("c1").getSingle(), CoinInfoData("c1", "T2", "ZOR", "ab12", 3, "{1}"));
  // A new key has no stored values to keep, so the contract is null and the priority is the
  // default.
  db.coinInfo().insertOrUpdate(CoinInfoData("c2", "N", "ZOR", std::nullopt, std::nullopt, "{}"));
  EXPECT_EQ(db.findCoinInfo("c2").getSingle().contract, std::nullopt);
  EXPECT_EQ(db.findCoinInfo("c2").getSingle().priority, 1000);
}

TEST_F(TableLayerTest, DeleteGoesByPrimaryKeyAloneAndReplaceRewritesEveryColumn) {
  ServicesDb services;
  services.coinInfo().insertOrUpdate(CoinInfoData("c1", "T", "ZOR", "ab", 3, "{}"));
  services.coinInfo().insertOrUpdate(CoinInfoData("c2", "U", "ZOR", "cd", 4, "{}"));
  // Apart from the key c1, no field agrees with the stored row, and it is still deleted. The next
  // call passes the original values and gets 0 because the row is gone.
  EXPECT_EQ(services.coinInfo().deleteRow(CoinInfoData("c1", "other", "x", std::nullopt, 9, "?")),
            1);
  EXPECT_EQ(services.coinInfo().deleteRow(CoinInfoData("c1", "T", "ZOR", "ab", 3, "{}")), 0);
  ASSERT_EQ(services.allCoinInfoList().get().size(), 1u);

  PersonalizeDb personal;
  // Whole seconds, because a fraction would be lost in storage and the comparison with the row
  // read back would fail.
  const DateTime t0 = fromUnixSeconds(1700000000);
  const AddressBookData entry("010000000002", "ab", "no_name", 3, t0, 1, "{}");
  personal.addressBook().insertOrUpdate(entry);
  // Same key with all other columns changed. The null in place of 3 is what separates replace from
  // an upsert, which would have kept the 3.
  const AddressBookData replaced("010000000002", "ab", "mine", std::nullopt, t0 + 5s, 0, "{2}");
  EXPECT_TRUE(personal.addressBook().replace(replaced));
  EXPECT_EQ(personal.findAddress("010000000002", "ab").getSingle(), replaced);
  const AddressBookData gone("010000000002", "zz", "x", 1, t0, 1, "{}");
  // No row has the key zz, so replace returns false and does not insert one.
  EXPECT_FALSE(personal.addressBook().replace(gone));
  EXPECT_EQ(personal.allAddresses().get().size(), 1u);

  EXPECT_EQ(services.coinInfo().deleteAll(), 1);
  EXPECT_EQ(personal.addressBook().deleteAll(), 1);
  EXPECT_TRUE(personal.allAddresses().get().empty());
}

TEST_F(TableLayerTest, RowTextAndJsonFormsUseFieldNamesAndColumnNamesInOrder) {
  // The text form uses field names such as zorId, the JSON form column names such as zor_id. Both
  // show a null field instead of leaving it out.
  EXPECT_EQ(Node("ab", 3, std::nullopt).toString(), "Node(zorId: ab, number: 3, body: null)");
  EXPECT_EQ(InstantValueData("k", std::nullopt).toString(),
            "InstantValueData(instKey: k, instValue: null)");
  // Whole amounts keep a decimal place: the integer 0 passed for chargeBalance is held as a double
  // and printed as 0.0.
  EXPECT_EQ(BalanceData("p", "c", 1.0, 0.25, std::nullopt, 0, "{}").toString(),
            "BalanceData(pubHash: p, currencyId: c, balance: 1.0, unconfirmedBalance: 0.25, "
            "lockBalance: null, chargeBalance: 0.0, body: {})");
  EXPECT_EQ(KeystoreData("p", 2, "{}").toJson().dump(),
            R"({"pub_hash":"p","priority":2,"body":"{}"})");
  EXPECT_EQ(CoinInfoData("c", "S", "N", std::nullopt, 1, "b").toJson().dump(),
            R"({"currency_id":"c","symbol":"S","network_symbol":"N","contract":null,)"
            R"("priority":1,"body":"b"})");
  EXPECT_EQ(ExchangeRatioData("m", "ZOR", "ZOR", "USD", "{}").toJson().dump(),
            R"({"market_cap_id":"m","currency_code":"ZOR","from_currency_symbol":"ZOR",)"
            R"("to_currency_symbol":"USD","body":"{}"})");
  // JSON carries the time in milliseconds, so 1700000000 seconds becomes 1700000000000. The table
  // holds seconds, so the two numbers must not be mixed.
  const HistoryData h("p", "c", "t", std::nullopt, "a", std::nullopt, 1.5, std::nullopt,
                      fromUnixSeconds(1700000000), "00", "{}");
  EXPECT_EQ(h.toJson().dump(),
            R"({"pub_hash":"p","currency_id":"c","tx_id":"t","status":null,"address":"a",)"
            R"("recipient":null,"amount":1.5,"fee":null,"tx_dt":1700000000000,"data":"00",)"
            R"("body":"{}"})");
  EXPECT_EQ(SessionData("s", std::nullopt, std::nullopt, "tok", std::nullopt, std::nullopt,
                        std::nullopt)
                .toString(),
            "SessionData(sessionId: s, pubHash: null, zorId: null, token: tok, serviceZorId: "
            "null, scopeUrl: null, timestamp: null)");
}

TEST_F(TableLayerTest, EqualRowsAreEqualAndHashAlike) {
  const DateTime t = fromUnixSeconds(1700000000);
  const AddressBookData a("01", "r", "n", 1, t, 0, "{}");
  const AddressBookData b("01", "r", "n", 1, t, 0, "{}");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.hashCode(), b.hashCode());
  // Each entry differs from a in one field: another key, null for 1, one second more, or one space
  // in the body.
  const AddressBookData differences[] = {
      {"02", "r", "n", 1, t, 0, "{}"}, {"01", "r", "n", std::nullopt, t, 0, "{}"},
      {"01", "r", "n", 1, t + 1s, 0, "{}"}, {"01", "r", "n", 1, t, 0, "{ }"},
  };
  for (const auto& d : differences) EXPECT_NE(a, d);
  // The copy b is taken as a duplicate of a, which leaves two entries out of three. This relies on
  // equal rows hashing alike, since a hash set compares rows only where their hashes lead to the
  // same place.
  std::unordered_set<AddressBookData, RowHash> set{a, b, differences[0]};
  EXPECT_EQ(set.size(), 2u);
  // Two nulls are equal here, unlike in an SQL comparison, and null is not the same as an empty
  // text.
  EXPECT_EQ(InstantValueData("k", std::nullopt), InstantValueData("k", std::nullopt));
  EXPECT_NE(InstantValueData("k", std::nullopt), InstantValueData("k", ""));
}

// Sets the time zone for its own lifetime and puts the earlier state back at the end, so that
// tests running later in the process are not affected. TZ belongs to the whole process, so other
// threads see the change too.
class LocalTimeZone {
 public:
  explicit LocalTimeZone(const char* tz) {
    // Copied into a string before setenv runs, because that call may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv("TZ")) old_ = old;
    ::setenv("TZ", tz, 1);
    ::tzset();
  }
  ~LocalTimeZone() {
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  // Null means that TZ was not set before. That differs from set but empty, so the destructor
  // removes the variable in this case.
  std::optional<std::string> old_;
};

TEST_F(TableLayerTest, PointsInTimeAreStoredInWholeSecondsAndShownInLocalTime) {
  PersonalizeDb db;
  // With 999 ms, rounding would give 1700000001; the stored value must be 1700000000.
  const DateTime written = fromUnixSeconds(1700000000) + 999ms;
  db.history().insertOrUpdate(HistoryData("p", "c", "t", std::nullopt, "a", std::nullopt,
                                          std::nullopt, std::nullopt, written, std::nullopt, "{}"));
  const HistoryData back = db.findHistory("p", "c", "t").getSingle();
  EXPECT_EQ(back.txDt, fromUnixSeconds(1700000000));
  EXPECT_EQ(back.toJson()["tx_dt"], 1700000000000);
  {
    // Reads the file over a separate connection, past the row mapping, to see the number that is
    // really in the column.
    RawDb raw(appDir() / "Network.MAIN_NET_pdb.db");
    EXPECT_EQ(raw.column("SELECT tx_dt FROM history"), std::vector<std::string>{"1700000000"});
  }
  // POSIX zone texts count hours west of UTC as positive, so JST-9 is nine hours ahead: 22:13:20
  // UTC on 14 November becomes 07:13:20 on the 15th.
  LocalTimeZone tokyo("JST-9");
  EXPECT_NE(back.toString().find("txDt: 2023-11-15 07:13:20.000"), std::string::npos)
      << back.toString();
  // This value never went through the table, so it still has its 999 ms, whereas the row read back
  // shows .000.
  EXPECT_EQ(toLocalTimeText(written), "2023-11-15 07:13:20.999");
  // Before 1970 the fraction is dropped towards zero as well.
  EXPECT_EQ(toUnixSeconds(fromUnixSeconds(-10) - 500ms), -10);
}

// A count of milliseconds read where seconds belong (a damaged row, a
// partner's slip) is far in the future or the past, never a wrapped date
// in between.
TEST(PointsInTime, ACountBeyondTheClockStaysOnItsSide) {
  const DateTime late = fromUnixSeconds(1734480000000);
  EXPECT_GT(late, fromUnixSeconds(4102444800));  // 2100-01-01
  // Two very different counts give the same point, so a count out of range is held at a latest
  // time. As nanoseconds, 1734480000000 seconds would be about 1.7e21, far above the 9.2e18 that
  // 64 bits hold, and would wrap without such a limit.
  EXPECT_EQ(late, fromUnixSeconds(std::numeric_limits<int64_t>::max()));
  // The mirror case: -4102444800 is the start of 1840, and the result has to lie before it.
  EXPECT_LT(fromUnixSeconds(-1734480000000), fromUnixSeconds(-4102444800));
}

TEST_F(TableLayerTest, ReadingNullIntoARequiredFieldFailsAndPrefixesSelectColumns) {
  MemoryDb memory;
  memory.nodes().insertOrUpdate(Node("ab", 3, "{}"));
  // Names such as n.zor_id let one result carry columns of several tables without a clash. The
  // mapper finds them when given the prefix n; without it, it looks for a plain zor_id and throws.
  const auto prefixed =
      memory.select({"SELECT zor_id AS \"n.zor_id\", number AS \"n.number\", body AS \"n.body\" "
                     "FROM nodes",
                     {},
                     {"nodes"}});
  ASSERT_EQ(prefixed.size(), 1u);
  EXPECT_EQ(memory.nodes().map(prefixed[0], "n"), Node("ab", 3, "{}"));
  EXPECT_THROW(memory.nodes().map(prefixed[0]), DatabaseError);

  ServicesDb services;
  // Selecting literals makes a row with a null body without storing one, so the refusal has to
  // come from the mapper and not from a table constraint.
  const auto rows = services.select({"SELECT 'ph' AS pub_hash, 5 AS priority, NULL AS body", {}, {}});
  EXPECT_THROW(services.keystore().map(rows.at(0)), DatabaseError);
  // SQLite's own integer conversion would turn 'high' into 0. The mapper has to throw instead of
  // passing on a made-up priority.
  const auto wrongKind =
      services.select({"SELECT 'ph' AS pub_hash, 'high' AS priority, '{}' AS body", {}, {}});
  EXPECT_THROW(services.keystore().map(wrongKind.at(0)), DatabaseError);
}

// A row class that contradicts itself: no NOT NULL on note means the column may hold null, which a
// std::string cannot represent.
struct BadRow : RowBase<BadRow> {
  std::string key;
  std::string note;  // declared nullable below, but held as a plain text
  static constexpr const char* kRowClass = "BadRow";
  static constexpr const char* kTableName = "bad";
  static std::vector<std::string> tableConstraints() { return {}; }
  static constexpr auto fields() {
    // The key column is declared NOT NULL and held as a plain text, so it agrees, and note is the
    // one mismatch.
    return std::make_tuple(Field{"key", "key", &BadRow::key, "NOT NULL PRIMARY KEY"},
                           Field{"note", "note", &BadRow::note, ""});
  }
  bool operator==(const BadRow&) const = default;
};

TEST_F(TableLayerTest, ARowClassMustAgreeWithItsConstraintsAndTablesCompareByClassAndName) {
  MemoryDb memory;
  // The braces matter: with parentheses the statement would declare a new variable named memory
  // instead of building a table from the existing one. The check sits in the constructor, so the
  // mismatch shows before a row is read.
  EXPECT_THROW(Table<BadRow>{memory}, std::logic_error);

  // SQLite uses the name excluded for the row an upsert tried to insert. The alias changes
  // aliasedName and the columns' tableName, while sqlName still gives the real table.
  const Nodes aliased = memory.nodes().createAlias("excluded");
  EXPECT_EQ(aliased.aliasedName(), "excluded");
  EXPECT_EQ(aliased.sqlName(), "nodes");
  EXPECT_EQ(aliased.columns()[0].tableName, "excluded");
  EXPECT_FALSE(aliased == memory.nodes());
  // A table object built separately is equal to the database's own one and hashes alike, so
  // equality does not depend on object identity.
  EXPECT_TRUE(Nodes(memory) == memory.nodes());
  EXPECT_EQ(Nodes(memory).hashCode(), memory.nodes().hashCode());
  // The two tables are of different classes, so the cast to the base class selects a comparison
  // that accepts both.
  EXPECT_FALSE(static_cast<const TableInfo&>(memory.instantValue()) == memory.nodes());
}

TEST_F(TableLayerTest, ABatchThatFailsLeavesNothingAndTellsNoWatcher) {
  PersonalizeDb db;
  // CREATE TRIGGER needs the history table to exist, so the database is used once before the raw
  // connection adds the trigger.
  db.allBalance().get();
  {
    // Another program's trigger makes SQLite refuse one row in the middle.
    RawDb raw(appDir() / "Network.MAIN_NET_pdb.db");
    // RAISE(ABORT) undoes the failing statement alone and leaves the transaction open. That ok1
    // disappears too is therefore owed to the rollback of the batch.
    raw.exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON history WHEN NEW.tx_id = 'bad' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  }
  testing::Recorder<std::vector<HistoryData>> seen;
  auto sub = db.findHistories("p", "c", 100).watch(inlineExecutor(), seen.onData());
  ASSERT_TRUE(seen.waitFor(1));

  auto row = [](const char* tx) {
    return HistoryData("p", "c", tx, 1, "a", std::nullopt, 1.0, 0.0, fromUnixSeconds(1), {},
                       "{}");
  };
  // The refused row comes after ok1, so a batch without a rollback would leave ok1 in the table
  // and the empty check below would fail.
  EXPECT_THROW(db.batch([&](Batch& b) {
    b.insertOrUpdate(db.history(), row("ok1"));
    b.insertOrUpdate(db.history(), row("bad"));
    b.insertOrUpdate(db.history(), row("ok2"));
  }),
               DatabaseError);
  EXPECT_TRUE(db.findHistories("p", "c", 100).get().empty());

  // This successful write must cause the second event. A notice from the failed batch would have
  // come on top of it, so the count of 2 shows that there was none, and the one row is ok5.
  db.history().insertOrUpdate(row("ok5"));
  ASSERT_TRUE(seen.waitFor(2));
  EXPECT_EQ(seen.count(), 2u);
  EXPECT_EQ(seen.last().value->size(), 1u);
}

// A refresh writes back every balance it asked for, most of them as they
// were: those must cost no disk write, and any real change must still land.
TEST_F(TableLayerTest, AnUpsertOfTheValuesARowHoldsLeavesTheFileAloneAndAnyChangeIsWritten) {
  // The amounts are exact in binary, so they can be compared after storage without a tolerance.
  const BalanceData stored("p", "c", 1.5, 0.0, 0.25, 2.0, R"({"b":1})");
  struct Case {
    const char* name;
    BalanceData row;
    BalanceData expected;
    // Whether the bytes of the database file or its log must differ after the upsert.
    bool written;
  };
  // Zero and null are kept apart: a lockBalance of 0.0 replaces the stored 0.25 and is written,
  // while a null chargeBalance leaves 2.0 in place and so changes nothing.
  const Case cases[] = {
      {"the same values", stored, stored, false},
      {"another balance", BalanceData("p", "c", 1.25, 0.0, 0.25, 2.0, R"({"b":1})"),
       BalanceData("p", "c", 1.25, 0.0, 0.25, 2.0, R"({"b":1})"), true},
      {"only the body", BalanceData("p", "c", 1.5, 0.0, 0.25, 2.0, R"({"b":2})"),
       BalanceData("p", "c", 1.5, 0.0, 0.25, 2.0, R"({"b":2})"), true},
      {"a zero where a value was", BalanceData("p", "c", 1.5, 0.0, 0.0, 2.0, R"({"b":1})"),
       BalanceData("p", "c", 1.5, 0.0, 0.0, 2.0, R"({"b":1})"), true},
      // A column left out keeps what it holds, so nothing else differing
      // means nothing to write.
      {"a column left out", BalanceData("p", "c", 1.5, 0.0, 0.25, std::nullopt, R"({"b":1})"),
       stored, false},
  };
  const fs::path file = appDir() / "Network.MAIN_NET_pdb.db";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PersonalizeDb db;
    // The cases share one file, so the row left by the previous case is removed before the
    // starting row is written.
    db.balance().deleteAll();
    db.balance().insertOrUpdate(stored);
    testing::Recorder<std::vector<BalanceData>> seen;
    auto sub = db.allBalance().watch(inlineExecutor(), seen.onData());
    // Waiting here puts the setup writes and the first read before the byte snapshot, so a later
    // difference comes from the batch.
    ASSERT_TRUE(seen.waitFor(1));
    // A commit goes to the write-ahead log first.
    const auto storedBytes = [&] {
      // Both files are needed: a commit can stay in the log until a checkpoint copies it, so the
      // main file alone might look unchanged.
      return testing::fileBytes(file) + testing::fileBytes(file.string() + "-wal");
    };
    const std::string before = storedBytes();

    db.batch([&](Batch& b) { b.insertOrUpdate(db.balance(), c.row); });

    // Bytes are compared because rows cannot show the difference: rewriting equal values gives the
    // same rows but still adds to the log.
    EXPECT_EQ(storedBytes() != before, c.written);
    EXPECT_EQ(db.allBalance().get(), std::vector<BalanceData>{c.expected});
    EXPECT_TRUE(seen.waitFor(2)) << "watchers are told of every batch";
  }
}

TEST_F(TableLayerTest, RowCountsOfTheSingleForms) {
  MemoryDb memory;
  EXPECT_THROW(memory.allNodes().getSingle(), RowCountError);
  EXPECT_EQ(memory.allNodes().getSingleOrNull(), std::nullopt);
  memory.nodes().insertOrUpdate(Node("a", 1, std::nullopt));
  EXPECT_EQ(memory.allNodes().getSingle().zorId, "a");
  memory.nodes().insertOrUpdate(Node("b", 2, std::nullopt));
  EXPECT_THROW(memory.allNodes().getSingle(), RowCountError);
  // The OrNull form excuses a missing row, not a surplus one: with two rows it throws just as
  // getSingle does.
  EXPECT_THROW(memory.allNodes().getSingleOrNull(), RowCountError);
}

TEST_F(TableLayerTest, TablesOfAnotherDatabaseObjectAreRefused) {
  ServicesDb one;
  ServicesDb two;
  // Both objects have a keystore table of the same class and name, so the refusal has to go by the
  // owning database object and not by the table name.
  EXPECT_THROW(one.batch([&](Batch& b) { b.deleteAll(two.keystore()); }), DatabaseError);
  // A ready-made statement is no way round this: write checks the table passed along with it too.
  EXPECT_THROW(one.write(two.keystore(), two.keystore().deleteAllStatement()), DatabaseError);
}

}  // namespace
}  // namespace zw::db
