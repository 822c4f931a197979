#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/database.h"
#include "database/personalize_records.h"

namespace zw::db {

using Balance = Table<BalanceData>;
using History = Table<HistoryData>;
using Session = Table<SessionData>;
using AddressBook = Table<AddressBookData>;

// The per-network personal database in "<network>_pdb.db": balances,
// histories, partner sessions and the address book. Schema version 2; a
// version-1 file gains the address book and keeps everything else.
class PersonalizeDb final : public Database {
 public:
  PersonalizeDb();
  ~PersonalizeDb() override;

  const Balance& balance() const { return balance_; }
  const History& history() const { return history_; }
  const Session& session() const { return session_; }
  const AddressBook& addressBook() const { return addressBook_; }

  Selectable<BalanceData> allBalance();
  Selectable<BalanceData> findBalanceByPubHashWithCurrencyId(const std::string& pubHash,
                                                             const std::string& currencyId);
  // Newest first, at most `limit`.
  Selectable<HistoryData> findHistories(const std::string& pubHash, const std::string& currencyId,
                                        int64_t limit);
  Selectable<HistoryData> findHistory(const std::string& pubHash, const std::string& currencyId,
                                      const std::string& txId);

  Selectable<SessionData> findSession(const std::string& sessionId);
  Selectable<AddressBookData> findAddress(const std::string& netCcyId, const std::string& recipient);
  // Address-book lists: newest update first, at most 100. A null favorite
  // lists nothing (NULL equals nothing).
  Selectable<AddressBookData> allAddresses();
  Selectable<AddressBookData> findAddresses(std::optional<int64_t> favorite);
  Selectable<AddressBookData> allZORAddresses();
  Selectable<AddressBookData> allETHAddresses();
  Selectable<AddressBookData> allBTCAddresses();
  Selectable<AddressBookData> findZORAddresses(std::optional<int64_t> favorite);
  Selectable<AddressBookData> findETHAddresses(std::optional<int64_t> favorite);
  Selectable<AddressBookData> findBTCAddresses(std::optional<int64_t> favorite);

 protected:
  void upgrade(Connection& connection, int from, int to) override;

 private:
  Balance balance_;
  History history_;
  Session session_;
  AddressBook addressBook_;
};

}  // namespace zw::db
