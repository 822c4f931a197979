#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// One coin of the coin list. A priority of 0 to 999 is a shown coin (in
// that order); 1000 and above a coin listed only in the coin order editor.
// body is the coin's CoinServiceInfo JSON; contract is its contract text
// ("null" or empty for a network coin: ask data::hasContract).
struct CoinInfoData : RowBase<CoinInfoData> {
  std::string currencyId;
  std::string symbol;
  std::string networkSymbol;
  std::optional<std::string> contract;
  std::optional<int64_t> priority;
  std::string body;

  CoinInfoData() = default;
  CoinInfoData(std::string currencyId, std::string symbol, std::string networkSymbol,
               std::optional<std::string> contract, std::optional<int64_t> priority,
               std::string body)
      : currencyId(std::move(currencyId)),
        symbol(std::move(symbol)),
        networkSymbol(std::move(networkSymbol)),
        contract(std::move(contract)),
        priority(priority),
        body(std::move(body)) {}

  static constexpr const char* kRowClass = "CoinInfoData";
  static constexpr const char* kTableName = "coin_info";
  static std::vector<std::string> tableConstraints() { return {}; }
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"currency_id", "currencyId", &CoinInfoData::currencyId, "NOT NULL PRIMARY KEY"},
        Field{"symbol", "symbol", &CoinInfoData::symbol, "NOT NULL"},
        Field{"network_symbol", "networkSymbol", &CoinInfoData::networkSymbol, "NOT NULL"},
        Field{"contract", "contract", &CoinInfoData::contract, ""},
        Field{"priority", "priority", &CoinInfoData::priority, "DEFAULT 1000"},
        Field{"body", "body", &CoinInfoData::body, "NOT NULL"});
  }
  bool operator==(const CoinInfoData&) const = default;
};

}  // namespace zw::db
