/*
 * Tests the per-network personal database: balances, histories, sessions and the address book.
 * Most tests write rows through a table's insertOrUpdate and read them back with the finders. They
 * rely on one merge rule: a null field takes the column default in a new row and keeps the stored
 * value in an existing one. Times are stored in whole seconds.
 */
#include "database/personalize_db.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using namespace std::chrono_literals;
using testing::DbTest;

class PersonalizeDbTest : public DbTest {};

// A whole second, so it comes back unchanged from a column that drops milliseconds.
const DateTime kTen = fromUnixSeconds(1700042400);  // some 10:00:00

// Leaves status, recipient, amount, fee and data null, so a test can see whether the database
// fills in a default or keeps what was stored.
HistoryData history(const std::string& pubHash, const std::string& currencyId,
                    const std::string& txId, DateTime at) {
  return HistoryData(pubHash, currencyId, txId, std::nullopt, "from", std::nullopt, std::nullopt,
                     std::nullopt, at, std::nullopt, "{}");
}

std::vector<std::string> txIds(const std::vector<HistoryData>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.txId);
  return out;
}

TEST_F(PersonalizeDbTest, BalancesAreOneRowPerKeystoreAndCoin) {
  PersonalizeDb db;
  EXPECT_TRUE(db.allBalance().get().empty());
  EXPECT_EQ(db.findBalanceByPubHashWithCurrencyId("p", "c").getSingleOrNull(), std::nullopt);

  db.balance().insertOrUpdate(BalanceData("p", "c1", 1.0, 0.5, 0.25, 2.0, "{1}"));
  db.balance().insertOrUpdate(BalanceData("p", "c2", 3.0, {}, {}, {}, "{}"));
  db.balance().insertOrUpdate(BalanceData("q", "c1", 4.0, {}, {}, {}, "{}"));
  EXPECT_EQ(db.allBalance().get().size(), 3u);
  // The three null amounts of the new row have become the column default 0.
  EXPECT_EQ(db.findBalanceByPubHashWithCurrencyId("p", "c2").getSingle(),
            BalanceData("p", "c2", 3.0, 0.0, 0.0, 0.0, "{}"));

  // Null keeps what is stored, while 0.0 is a value like any other. From (1.0, 0.5, 0.25, 2.0) the
  // row becomes (7.0, 0.5, 0.0, 2.0).
  db.balance().insertOrUpdate(BalanceData("p", "c1", 7.0, std::nullopt, 0.0, std::nullopt, "{2}"));
  EXPECT_EQ(db.findBalanceByPubHashWithCurrencyId("p", "c1").getSingle(),
            BalanceData("p", "c1", 7.0, 0.5, 0.0, 2.0, "{2}"));
  EXPECT_EQ(db.allBalance().get().size(), 3u);
}

TEST_F(PersonalizeDbTest, HistoriesComeNewestFirstUpToTheLimit) {
  PersonalizeDb db;
  db.batch([&](Batch& b) {
    b.insertOrUpdate(db.history(), history("p", "c", "t1", kTen));
    b.insertOrUpdate(db.history(), history("p", "c", "t2", kTen + 5s));
    b.insertOrUpdate(db.history(), history("p", "c", "t3", kTen - 1s));
    b.insertOrUpdate(db.history(), history("p", "other", "t4", kTen + 60s));
    // The same transaction id under another keystore is a row of its own, because the key spans
    // pub_hash, currency_id and tx_id.
    b.insertOrUpdate(db.history(), history("q", "c", "t2", kTen + 60s));
  });
  // t4 and the t2 of q are newer, but they belong to another coin and another keystore. Within p
  // and c the newest is t2 at +5 s, followed by t1 and then t3 at -1 s.
  EXPECT_EQ(txIds(db.findHistories("p", "c", 1).get()), std::vector<std::string>{"t2"});
  EXPECT_EQ(txIds(db.findHistories("p", "c", 100).get()),
            (std::vector<std::string>{"t2", "t1", "t3"}));
  EXPECT_EQ(db.findHistory("q", "c", "t2").getSingle().pubHash, "q");
  EXPECT_EQ(db.findHistory("p", "c", "t9").getSingleOrNull(), std::nullopt);
}

TEST_F(PersonalizeDbTest, AHistoryRowTakesDefaultsWhenNewAndLosesItsMilliseconds) {
  PersonalizeDb db;
  // The 999 ms are cut off and not rounded, so the row reads back as kTen and not one second
  // later.
  db.history().insertOrUpdate(history("p", "c", "t", kTen + 999ms));
  const HistoryData row = db.findHistory("p", "c", "t").getSingle();
  EXPECT_EQ(row.status, 1);
  EXPECT_EQ(row.amount, 0.0);
  EXPECT_EQ(row.recipient, std::nullopt);
  EXPECT_EQ(row.data, std::nullopt);
  EXPECT_EQ(row.txDt, kTen);
  // A value in seconds would leave 400 here (1700042400 % 1000), so the remainder 0 fits
  // milliseconds with the fraction gone.
  EXPECT_EQ(row.toJson()["tx_dt"].get<int64_t>() % 1000, 0);

  HistoryData update = history("p", "c", "t", kTen);
  update.status = 0;
  update.recipient = "to";
  db.history().insertOrUpdate(update);
  // Status and recipient are null in this third write, so the 0 and "to" of the second one stay.
  // The column default 1 applies to new rows and does not come back on an update.
  db.history().insertOrUpdate(history("p", "c", "t", kTen));
  const HistoryData after = db.findHistory("p", "c", "t").getSingle();
  EXPECT_EQ(after.status, 0);
  EXPECT_EQ(after.recipient, "to");
}

TEST_F(PersonalizeDbTest, SessionsAreFoundByIdAndMergedOnRewrite) {
  PersonalizeDb db;
  EXPECT_EQ(db.findSession("never").getSingleOrNull(), std::nullopt);
  db.session().insertOrUpdate(SessionData("s", "ph", "zid", "tok1", "svc", "https://a",
                                          kTen + 250ms));
  // The new token and URL replace the old ones; the four null fields keep ph, zid, svc and the
  // timestamp, which has lost its 250 ms.
  db.session().insertOrUpdate(
      SessionData("s", std::nullopt, std::nullopt, "tok2", std::nullopt, "https://b", std::nullopt));
  EXPECT_EQ(db.findSession("s").getSingle(),
            SessionData("s", "ph", "zid", "tok2", "svc", "https://b", kTen));
  db.session().insertOrUpdate(SessionData("", {}, {}, {}, {}, {}, {}));
  // The timestamp column has no default, so a null in a new row stays null.
  EXPECT_EQ(db.findSession("").getSingle().timestamp, std::nullopt);
  EXPECT_EQ(db.session().deleteAll(), 2);
}

// What transaction assembly does after a send.
void recordSend(PersonalizeDb& db, const std::string& netCcyId, const std::string& recipient,
                DateTime at) {
  const auto stored = db.findAddress(netCcyId, recipient).getSingleOrNull();
  // A first send starts from a use count of 0, so the row is written with 1. Later sends start
  // from the stored row, and copyWith carries over its name and favourite mark.
  const AddressBookData base =
      stored ? *stored : AddressBookData(netCcyId, recipient, "no_name", 0, at, std::nullopt, "{}");
  AddressBookChanges changes;
  changes.useCount = base.useCount.value_or(0) + 1;
  changes.updateDt = at;
  changes.body = R"({"sent":true})";
  db.addressBook().insertOrUpdate(base.copyWith(changes));
}

TEST_F(PersonalizeDbTest, SendsBuildOneEntryPerCoinAndAddress) {
  PersonalizeDb db;
  recordSend(db, "000000000001", "aa", kTen);
  recordSend(db, "000000000001", "aa", kTen + 10s);
  // The same recipient under another coin id becomes a second entry and leaves the count of the
  // first at 2.
  recordSend(db, "010000000002", "aa", kTen + 20s);
  const auto entries = db.allAddresses().get();
  ASSERT_EQ(entries.size(), 2u);
  const auto first = db.findAddress("000000000001", "aa").getSingle();
  EXPECT_EQ(first.useCount, 2);
  EXPECT_EQ(first.updateDt, kTen + 10s);
  EXPECT_EQ(first.name, "no_name");
  EXPECT_EQ(first.favorite, 0);  // stored default
}

TEST_F(PersonalizeDbTest, ListsKeepTheHundredNewestOfTheirChain) {
  PersonalizeDb db;
  db.batch([&](Batch& b) {
    // Writes r0 to r100, each one second newer than the last, with the odd numbers as favourites.
    for (int i = 0; i < 101; ++i) {
      b.insertOrUpdate(db.addressBook(),
                       AddressBookData("000000000001", "r" + std::to_string(i), "n", 1,
                                       kTen + std::chrono::seconds(i), i % 2, "{}"));
    }
    b.insertOrUpdate(db.addressBook(),
                     AddressBookData("010000000002", "eth", "n", 1, kTen - 1h, 1, "{}"));
    b.insertOrUpdate(db.addressBook(),
                     AddressBookData("020000000003", "btc", "n", 1, kTen - 2h, std::nullopt, "{}"));
  });
  const auto all = db.allAddresses().get();
  ASSERT_EQ(all.size(), 100u);
  EXPECT_EQ(all.front().recipient, "r100");
  // 103 rows are stored and the list ends at 100. The two other coins are older than r0, so they
  // and r0 itself fall off.
  EXPECT_EQ(all.back().recipient, "r1");

  auto recipients = [](const std::vector<AddressBookData>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(r.recipient);
    return out;
  };
  // This row is missing from the general list above, so the chain must be filtered before the
  // limit of 100 is applied.
  EXPECT_EQ(recipients(db.allETHAddresses().get()), std::vector<std::string>{"eth"});
  EXPECT_EQ(recipients(db.allBTCAddresses().get()), std::vector<std::string>{"btc"});
  EXPECT_EQ(db.allZORAddresses().get().size(), 100u);
  EXPECT_EQ(recipients(db.findETHAddresses(1).get()), std::vector<std::string>{"eth"});
  EXPECT_TRUE(db.findBTCAddresses(1).get().empty());  // stored with favourite 0
  EXPECT_EQ(recipients(db.findBTCAddresses(0).get()), std::vector<std::string>{"btc"});
  // The odd numbers from 1 to 99 make 50 favourites. The ETH entry is the 51st in the list over
  // all chains, and r99 is the newest of them.
  EXPECT_EQ(db.findZORAddresses(1).get().size(), 50u);
  EXPECT_EQ(db.findAddresses(1).get().size(), 51u);
  EXPECT_EQ(db.findAddresses(1).get().front().recipient, "r99");
  // A null favourite finds nothing: SQL does not count a comparison with NULL as true, and it does
  // not mean "any" here.
  for (const auto& rows : {db.findAddresses(std::nullopt).get(),
                           db.findZORAddresses(std::nullopt).get(),
                           db.findETHAddresses(std::nullopt).get()}) {
    EXPECT_TRUE(rows.empty());
  }
}

TEST_F(PersonalizeDbTest, MarkingAFavouriteTwiceClearsItAgain) {
  PersonalizeDb db;
  // The mark is null here and is stored as 0, so the first tap sets it to 1 and the second puts it
  // back to 0.
  db.addressBook().insertOrUpdate(
      AddressBookData("010000000002", "ab", "n", 1, kTen, std::nullopt, "{}"));
  auto tap = [&](DateTime at) {
    const auto row = db.findAddress("010000000002", "ab").getSingle();
    AddressBookChanges changes;
    changes.favorite = row.favorite == 1 ? 0 : 1;
    changes.updateDt = at;
    EXPECT_TRUE(db.addressBook().replace(row.copyWith(changes)));
  };
  tap(kTen + 1s);
  EXPECT_EQ(db.findAddress("010000000002", "ab").getSingle().favorite, 1);
  tap(kTen + 2s);
  const auto row = db.findAddress("010000000002", "ab").getSingle();
  EXPECT_EQ(row.favorite, 0);
  EXPECT_EQ(row.updateDt, kTen + 2s);
}

TEST_F(PersonalizeDbTest, CopyWithChangesOnlyWhatItIsGiven) {
  const AddressBookData row("01", "r", "old", 4, kTen, 1, "{b}");
  AddressBookChanges rename;
  rename.name = "new";
  EXPECT_EQ(row.copyWith(rename), AddressBookData("01", "r", "new", 4, kTen, 1, "{b}"));
  AddressBookChanges nothing;
  EXPECT_EQ(row.copyWith(nothing), row);
  // The 0 counts as a given value and replaces the favourite mark 1; a field left unset keeps the
  // old one. The net currency id and the recipient form the key and stay as they were.
  AddressBookChanges all{"n", 9, kTen + 1s, 0, "{c}"};
  EXPECT_EQ(row.copyWith(all), AddressBookData("01", "r", "n", 9, kTen + 1s, 0, "{c}"));
}

}  // namespace
}  // namespace zw::db
