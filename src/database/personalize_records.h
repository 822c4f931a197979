/*
 * Defines the four record types of the personal database, each together with the description of
 * its table. The instance members hold one row's values; kTableName, tableConstraints and fields
 * describe the table that PersonalizeDb builds its Table members from. Optional members stand for
 * columns that may be null, plain ones for NOT NULL columns. A change to a column here affects
 * newly created tables, while files that already exist need a step in PersonalizeDb::upgrade.
 * AddressBookChanges is no row: it only carries the input of AddressBookData::copyWith.
 */
#pragma once

// The rows of the personal database ("<network>_pdb.db"): plain records that code above the core
// may hold; reading and writing them is PersonalizeDb's.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// The balance of one keystore in one coin, in whole coins; body is the reply
// the amounts were read from. A null amount is not written: a new row takes
// 0, a stored row keeps its amount.
struct BalanceData : RowBase<BalanceData> {
  std::string pubHash;
  std::string currencyId;
  // Null means that the amount is not known, which differs from a known 0.
  std::optional<double> balance;
  std::optional<double> unconfirmedBalance;
  std::optional<double> lockBalance;
  std::optional<double> chargeBalance;
  std::string body;

  // Leaves the strings empty and the amounts null. An empty string is not null in SQLite, so NOT
  // NULL alone does not catch a key that was never filled in.
  BalanceData() = default;
  // The four amounts share one type and stand side by side, so the compiler accepts them in a
  // wrong order; keep to balance, unconfirmed, lock, charge.
  BalanceData(std::string pubHash, std::string currencyId, std::optional<double> balance,
              std::optional<double> unconfirmedBalance, std::optional<double> lockBalance,
              std::optional<double> chargeBalance, std::string body)
      : pubHash(std::move(pubHash)),
        currencyId(std::move(currencyId)),
        balance(balance),
        unconfirmedBalance(unconfirmedBalance),
        lockBalance(lockBalance),
        chargeBalance(chargeBalance),
        body(std::move(body)) {}

  static constexpr const char* kRowClass = "BalanceData";
  // PersonalizeDb's statements repeat this name as plain text, so renaming it here alone breaks
  // them.
  static constexpr const char* kTableName = "balance";
  static std::vector<std::string> tableConstraints() {
    // One row for each keystore and coin: a wallet with three coins has three rows, and a newer
    // balance for the same pair belongs in the existing row.
    return {"PRIMARY KEY(pub_hash, currency_id)"};
  }
  // Each entry gives the column name, the member's name, the member itself and the column's SQL
  // constraint. The key columns carry only NOT NULL here because a key of two columns has to be
  // declared for the whole table.
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"pub_hash", "pubHash", &BalanceData::pubHash, "NOT NULL"},
        Field{"currency_id", "currencyId", &BalanceData::currencyId, "NOT NULL"},
        Field{"balance", "balance", &BalanceData::balance, "DEFAULT 0"},
        Field{"unconfirmed_balance", "unconfirmedBalance", &BalanceData::unconfirmedBalance,
              "DEFAULT 0"},
        Field{"lock_balance", "lockBalance", &BalanceData::lockBalance, "DEFAULT 0"},
        Field{"charge_balance", "chargeBalance", &BalanceData::chargeBalance, "DEFAULT 0"},
        Field{"body", "body", &BalanceData::body, "NOT NULL"});
  }
  // Amounts are compared as exact doubles: 0.1 + 0.2 does not equal 0.3, and a null amount does
  // not equal 0.
  bool operator==(const BalanceData&) const = default;
};

// One transaction of one keystore in one coin. txDt is stored in whole
// seconds.
struct HistoryData : RowBase<HistoryData> {
  std::string pubHash;
  std::string currencyId;
  std::string txId;
  // Null leaves the choice to the column, whose default is 1, not 0.
  std::optional<int64_t> status;
  std::string address;
  std::optional<std::string> recipient;
  std::optional<double> amount;
  std::optional<double> fee;
  // Since the stored value keeps whole seconds, a time of 12:00:00.750 does not come back
  // unchanged, and a row read back can then differ from the one that was written.
  DateTime txDt;
  std::optional<std::string> data;
  std::string body;

  HistoryData() = default;
  // Mind the order of the neighbours with equal types: pubHash, currencyId and txId are all
  // strings, and amount and fee are both optional doubles.
  HistoryData(std::string pubHash, std::string currencyId, std::string txId,
              std::optional<int64_t> status, std::string address,
              std::optional<std::string> recipient, std::optional<double> amount,
              std::optional<double> fee, DateTime txDt, std::optional<std::string> data,
              std::string body)
      : pubHash(std::move(pubHash)),
        currencyId(std::move(currencyId)),
        txId(std::move(txId)),
        status(status),
        address(std::move(address)),
        recipient(std::move(recipient)),
        amount(amount),
        fee(fee),
        txDt(txDt),
        data(std::move(data)),
        body(std::move(body)) {}

  static constexpr const char* kRowClass = "HistoryData";
  static constexpr const char* kTableName = "history";
  static std::vector<std::string> tableConstraints() {
    // All three columns are needed to name a row, as in PersonalizeDb::findHistory; findHistories
    // uses the first two to list a coin's transactions.
    return {"PRIMARY KEY(pub_hash, currency_id, tx_id)"};
  }
  // SQLite applies a default only when an insert leaves the column out; an explicit NULL would be
  // stored as NULL. recipient and data have no default and so stay null when left out.
  static constexpr auto fields() {
    return std::make_tuple(Field{"pub_hash", "pubHash", &HistoryData::pubHash, "NOT NULL"},
                           Field{"currency_id", "currencyId", &HistoryData::currencyId, "NOT NULL"},
                           Field{"tx_id", "txId", &HistoryData::txId, "NOT NULL"},
                           Field{"status", "status", &HistoryData::status, "DEFAULT 1"},
                           Field{"address", "address", &HistoryData::address, "NOT NULL"},
                           Field{"recipient", "recipient", &HistoryData::recipient, ""},
                           Field{"amount", "amount", &HistoryData::amount, "DEFAULT 0"},
                           Field{"fee", "fee", &HistoryData::fee, "DEFAULT 0"},
                           Field{"tx_dt", "txDt", &HistoryData::txDt, "NOT NULL"},
                           Field{"data", "data", &HistoryData::data, ""},
                           Field{"body", "body", &HistoryData::body, "NOT NULL"});
  }
  bool operator==(const HistoryData&) const = default;
};

// A partner service's session; timestamp is the end of its validity.
struct SessionData : RowBase<SessionData> {
  // The sole required member; a session can be stored before the others are known.
  std::string sessionId;
  std::optional<std::string> pubHash;
  std::optional<std::string> zorId;
  std::optional<std::string> token;
  std::optional<std::string> serviceZorId;
  std::optional<std::string> scopeUrl;
  // May be null, so code that checks the validity must also handle a session without an end.
  std::optional<DateTime> timestamp;

  SessionData() = default;
  SessionData(std::string sessionId, std::optional<std::string> pubHash,
              std::optional<std::string> zorId, std::optional<std::string> token,
              std::optional<std::string> serviceZorId, std::optional<std::string> scopeUrl,
              std::optional<DateTime> timestamp)
      : sessionId(std::move(sessionId)),
        pubHash(std::move(pubHash)),
        zorId(std::move(zorId)),
        token(std::move(token)),
        serviceZorId(std::move(serviceZorId)),
        scopeUrl(std::move(scopeUrl)),
        timestamp(timestamp) {}

  static constexpr const char* kRowClass = "SessionData";
  static constexpr const char* kTableName = "session";
  // Sessions are keyed by their id alone, so the same keystore can hold several sessions, even
  // with one service.
  static std::vector<std::string> tableConstraints() { return {"PRIMARY KEY(session_id)"}; }
  // Empty constraint texts let a column be null. session_id needs its NOT NULL because SQLite
  // otherwise accepts nulls in a primary key that is not an integer.
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"session_id", "sessionId", &SessionData::sessionId, "NOT NULL"},
        Field{"pub_hash", "pubHash", &SessionData::pubHash, ""},
        Field{"zor_id", "zorId", &SessionData::zorId, ""},
        Field{"token", "token", &SessionData::token, ""},
        Field{"service_zor_id", "serviceZorId", &SessionData::serviceZorId, ""},
        Field{"scope_url", "scopeUrl", &SessionData::scopeUrl, ""},
        Field{"timestamp", "timestamp", &SessionData::timestamp, ""});
  }
  bool operator==(const SessionData&) const = default;
};

// What AddressBookData::copyWith changes; a field left empty keeps the
// row's value (so copyWith never sets a field to null).
struct AddressBookChanges {
  // An empty optional and an optional holding an empty string differ: the first keeps the name,
  // the second clears it.
  std::optional<std::string> name;
  std::optional<int64_t> useCount;
  std::optional<DateTime> updateDt;
  // To unmark an entry, set this to 0; leaving it empty keeps the present mark.
  std::optional<int64_t> favorite;
  std::optional<std::string> body;
};

// One recipient address used with one coin. netCcyId's first two digits
// name the chain ("00" zorvane, "01" Ethereum, "02" Bitcoin).
struct AddressBookData : RowBase<AddressBookData> {
  // Kept as text because the leading zeros count: as a number, 01 would lose the digit that the
  // LIKE patterns of PersonalizeDb test.
  std::string netCcyId;
  std::string recipient;
  std::string name;
  // Nothing in this type counts up; a caller passes the new total through copyWith.
  std::optional<int64_t> useCount;
  // Sorts the address-book lists, newest first, so an entry whose time is not renewed sinks and
  // may drop out of the 100 rows.
  DateTime updateDt;
  std::optional<int64_t> favorite;
  std::string body;

  AddressBookData() = default;
  AddressBookData(std::string netCcyId, std::string recipient, std::string name,
                  std::optional<int64_t> useCount, DateTime updateDt,
                  std::optional<int64_t> favorite, std::string body)
      : netCcyId(std::move(netCcyId)),
        recipient(std::move(recipient)),
        name(std::move(name)),
        useCount(useCount),
        updateDt(updateDt),
        favorite(favorite),
        body(std::move(body)) {}

  // A copy with the given changes; the primary key is always kept.
  AddressBookData copyWith(const AddressBookChanges& changes) const;

  static constexpr const char* kRowClass = "AddressBookData";
  static constexpr const char* kTableName = "address_book";
  static std::vector<std::string> tableConstraints() {
    // The same address used with two coins gives two entries, each with its own name, count and
    // favorite mark.
    return {"PRIMARY KEY(net_ccy_id, recipient)"};
  }
  // The names in the first position must match the statements in PersonalizeDb, which filter on
  // net_ccy_id, recipient and favorite and sort by update_dt.
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"net_ccy_id", "netCcyId", &AddressBookData::netCcyId, "NOT NULL"},
        Field{"recipient", "recipient", &AddressBookData::recipient, "NOT NULL"},
        Field{"name", "name", &AddressBookData::name, "NOT NULL DEFAULT ''"},
        Field{"use_count", "useCount", &AddressBookData::useCount, "DEFAULT 0"},
        Field{"update_dt", "updateDt", &AddressBookData::updateDt, "NOT NULL"},
        Field{"favorite", "favorite", &AddressBookData::favorite, "DEFAULT 0"},
        Field{"body", "body", &AddressBookData::body, "NOT NULL"});
  }
  // Compares every member, so two entries for the same address and coin are unequal once their use
  // count or update time differs. To test for the same entry, compare netCcyId and recipient.
  bool operator==(const AddressBookData&) const = default;
};

}  // namespace zw::db
