#pragma once

// The rows of the services database ("<network>_sdb.db"): plain records that code above the core
// may hold; reading and writing them is ServicesDb's.

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

// One wallet: its keystore JSON under its public-key hash. Lists are ordered
// by priority; a row written without one keeps the stored priority, or gets
// 1000 when new.
struct KeystoreData : RowBase<KeystoreData> {
  std::string pubHash;
  std::optional<int64_t> priority;
  std::string body;

  KeystoreData() = default;
  KeystoreData(std::string pubHash, std::optional<int64_t> priority, std::string body)
      : pubHash(std::move(pubHash)), priority(priority), body(std::move(body)) {}

  static constexpr const char* kRowClass = "KeystoreData";
  static constexpr const char* kTableName = "keystore";
  static std::vector<std::string> tableConstraints() { return {}; }
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"pub_hash", "pubHash", &KeystoreData::pubHash, "NOT NULL PRIMARY KEY"},
        Field{"priority", "priority", &KeystoreData::priority, "DEFAULT 1000"},
        Field{"body", "body", &KeystoreData::body, "NOT NULL"});
  }
  bool operator==(const KeystoreData&) const = default;
};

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

// The exchange ratio of one coin in one quote currency; body is the
// exchange-rate service's market item as JSON text.
struct ExchangeRatioData : RowBase<ExchangeRatioData> {
  std::string marketCapId;
  std::string currencyCode;
  std::string fromCurrencySymbol;
  std::string toCurrencySymbol;
  std::string body;

  ExchangeRatioData() = default;
  ExchangeRatioData(std::string marketCapId, std::string currencyCode,
                    std::string fromCurrencySymbol, std::string toCurrencySymbol, std::string body)
      : marketCapId(std::move(marketCapId)),
        currencyCode(std::move(currencyCode)),
        fromCurrencySymbol(std::move(fromCurrencySymbol)),
        toCurrencySymbol(std::move(toCurrencySymbol)),
        body(std::move(body)) {}

  static constexpr const char* kRowClass = "ExchangeRatioData";
  static constexpr const char* kTableName = "exchange_ratio";
  static std::vector<std::string> tableConstraints() {
    return {"PRIMARY KEY(from_currency_symbol, to_currency_symbol)"};
  }
  static constexpr auto fields() {
    return std::make_tuple(
        Field{"market_cap_id", "marketCapId", &ExchangeRatioData::marketCapId, "NOT NULL"},
        Field{"currency_code", "currencyCode", &ExchangeRatioData::currencyCode, "NOT NULL"},
        Field{"from_currency_symbol", "fromCurrencySymbol",
              &ExchangeRatioData::fromCurrencySymbol, "NOT NULL"},
        Field{"to_currency_symbol", "toCurrencySymbol", &ExchangeRatioData::toCurrencySymbol,
              "NOT NULL"},
        Field{"body", "body", &ExchangeRatioData::body, "NOT NULL"});
  }
  bool operator==(const ExchangeRatioData&) const = default;
};

}  // namespace zw::db
