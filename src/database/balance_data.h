#pragma once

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
  std::optional<double> balance;
  std::optional<double> unconfirmedBalance;
  std::optional<double> lockBalance;
  std::optional<double> chargeBalance;
  std::string body;

  BalanceData() = default;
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
  static constexpr const char* kTableName = "balance";
  static std::vector<std::string> tableConstraints() {
    return {"PRIMARY KEY(pub_hash, currency_id)"};
  }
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
  bool operator==(const BalanceData&) const = default;
};

}  // namespace zw::db
