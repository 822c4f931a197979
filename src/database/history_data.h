/*
 * Describes a transaction row and its table in one place. The instance members carry the values,
 * the static members the table's name, key and columns. Plain members stand for NOT NULL columns,
 * and std::optional members for columns that may be null.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// One transaction of one keystore in one coin. txDt is stored in whole
// seconds.
struct HistoryData : RowBase<HistoryData> {
  std::string pubHash;
  std::string currencyId;
  std::string txId;
  std::optional<int64_t> status;
  std::string address;
  std::optional<std::string> recipient;
  std::optional<double> amount;
  std::optional<double> fee;
  DateTime txDt;
  std::optional<std::string> data;
  std::string body;

  HistoryData() = default;
  // Inside each initialiser's parentheses the name means the parameter, not the member. The
  // strings are moved from there, so code added to the body would see emptied parameters unless it
  // wrote this->.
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
    // A transaction id may recur under another keystore or coin, for example when two of the
    // user's own wallets are sender and recipient; each then has its own row.
    return {"PRIMARY KEY(pub_hash, currency_id, tx_id)"};
  }
  static constexpr auto fields() {
    // The entries form a tuple because the member pointers differ in type: text, integer, floating
    // point and DateTime, some of them optional.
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

}  // namespace zw::db
