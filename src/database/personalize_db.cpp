/*
 * Opens the personal database of the configured network and defines its queries. The constructor
 * builds the four tables on the Database base and registers them, and upgrade brings an older file
 * to the current schema. Each finder only pairs a fixed statement with its bound values and hands
 * them to rows, which gives a Selectable of the table's record type. The statements spell out
 * table and column names, so they must change together with the names in the record types.
 */
#include "database/personalize_db.h"

#include "common/app_config.h"
#include "database/app_support_dir.h"

namespace zw::db {

// Works on a full copy and overwrites just the fields that are set, so this row stays unchanged.
// With useCount 3 and changes that hold only useCount 4, the result differs in that one field.
AddressBookData AddressBookData::copyWith(const AddressBookChanges& changes) const {
  AddressBookData copy = *this;
  if (changes.name) copy.name = *changes.name;
  // An optional is assigned to an optional here; the test above the assignment keeps an unset
  // change from clearing the stored count.
  if (changes.useCount) copy.useCount = changes.useCount;
  if (changes.updateDt) copy.updateDt = *changes.updateDt;
  if (changes.favorite) copy.favorite = changes.favorite;
  if (changes.body) copy.body = *changes.body;
  return copy;
}

// The number 2 is the schema version. Raising it needs a matching step in upgrade, or existing
// files would lack what the new version expects.
PersonalizeDb::PersonalizeDb()
    : Database(
          2,
          [] {
            // The network's name is part of the file name, so balances and addresses of different
            // networks never share a file.
            return applicationSupportDirectory() / (zw::toString(config::network()) + "_pdb.db");
          },
          Journal::WriteAhead),
      balance_(*this),
      history_(*this),
      session_(*this),
      addressBook_(*this) {
  setTables({&balance_, &history_, &session_, &addressBook_});
}

// Must stay in this destructor: the table members are destroyed before the base destructor runs.
PersonalizeDb::~PersonalizeDb() { shutdown(); }

// Creates the table through the connection it is given. A later version needs its own step,
// written so that a version-1 file passes through all of them in order.
void PersonalizeDb::upgrade(Connection& connection, int from, int to) {
  // Version 2 added the address book; nothing else changed.
  if (from == 1) createTable(connection, addressBook_);
}

Selectable<BalanceData> PersonalizeDb::allBalance() {
  return rows(balance_, "SELECT * FROM balance");
}

// The two values form the table's primary key, so at most one row can match even without the
// LIMIT.
Selectable<BalanceData> PersonalizeDb::findBalanceByPubHashWithCurrencyId(
    const std::string& pubHash, const std::string& currencyId) {
  return rows(balance_, "SELECT * FROM balance WHERE pub_hash =? AND currency_id =? LIMIT 1",
              {pubHash, currencyId});
}

// A limit of 0 gives no rows, and SQLite takes a negative one as no limit. Because tx_dt holds
// whole seconds, transactions of the same second come in no fixed order.
Selectable<HistoryData> PersonalizeDb::findHistories(const std::string& pubHash,
                                                     const std::string& currencyId,
                                                     int64_t limit) {
  return rows(history_,
              "SELECT * FROM history WHERE pub_hash = ? AND currency_id = ? ORDER BY tx_dt DESC "
              "LIMIT ?",
              {pubHash, currencyId, limit});
}

Selectable<HistoryData> PersonalizeDb::findHistory(const std::string& pubHash,
                                                   const std::string& currencyId,
                                                   const std::string& txId) {
  return rows(history_,
              "SELECT * FROM history WHERE pub_hash = ? AND currency_id = ? AND tx_id = ? LIMIT 1",
              {pubHash, currencyId, txId});
}

Selectable<SessionData> PersonalizeDb::findSession(const std::string& sessionId) {
  return rows(session_, "SELECT * FROM session WHERE session_id = ? LIMIT 1", {sessionId});
}

// Both values are needed: the same recipient may be stored once for each coin.
Selectable<AddressBookData> PersonalizeDb::findAddress(const std::string& netCcyId,
                                                       const std::string& recipient) {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id = ? AND recipient = ? LIMIT 1",
              {netCcyId, recipient});
}

Selectable<AddressBookData> PersonalizeDb::allAddresses() {
  return rows(addressBook_, "SELECT * FROM address_book ORDER BY update_dt DESC LIMIT 100");
}

// The value is compared exactly, so 0 lists the rows marked 0 and leaves out rows whose favorite
// is null.
Selectable<AddressBookData> PersonalizeDb::findAddresses(std::optional<int64_t> favorite) {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE favorite = ? ORDER BY update_dt DESC LIMIT 100",
              {sqlValue(favorite)});
}

// The pattern tests the first two characters only: an id starting with 0012 matches, one starting
// with 0100 does not. The limit counts matching rows, so entries of other chains do not use up the
// 100.
Selectable<AddressBookData> PersonalizeDb::allZORAddresses() {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id LIKE '00%' ORDER BY update_dt DESC "
              "LIMIT 100");
}

Selectable<AddressBookData> PersonalizeDb::allETHAddresses() {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id LIKE '01%' ORDER BY update_dt DESC "
              "LIMIT 100");
}

Selectable<AddressBookData> PersonalizeDb::allBTCAddresses() {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id LIKE '02%' ORDER BY update_dt DESC "
              "LIMIT 100");
}

// Both conditions apply before the sort and the limit, so this can return favorites that are too
// old to appear among the 100 rows of allZORAddresses.
Selectable<AddressBookData> PersonalizeDb::findZORAddresses(std::optional<int64_t> favorite) {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id LIKE '00%' AND favorite = ? ORDER BY "
              "update_dt DESC LIMIT 100",
              {sqlValue(favorite)});
}

Selectable<AddressBookData> PersonalizeDb::findETHAddresses(std::optional<int64_t> favorite) {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id LIKE '01%' AND favorite = ? ORDER BY "
              "update_dt DESC LIMIT 100",
              {sqlValue(favorite)});
}

Selectable<AddressBookData> PersonalizeDb::findBTCAddresses(std::optional<int64_t> favorite) {
  return rows(addressBook_,
              "SELECT * FROM address_book WHERE net_ccy_id LIKE '02%' AND favorite = ? ORDER BY "
              "update_dt DESC LIMIT 100",
              {sqlValue(favorite)});
}

}  // namespace zw::db
