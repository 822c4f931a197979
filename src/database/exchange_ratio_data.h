/*
 * Describes an exchange-ratio row and its table in one place. The instance members carry the
 * values, and the static members give the table name, its key and the list that ties each column
 * to a member. A new column needs a member, a constructor parameter and a Field entry.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "database/row.h"

namespace zw::db {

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
    // The key is the ordered pair alone: BTC to USD and USD to BTC are two rows, while a second
    // BTC to USD row conflicts with the first even if its market_cap_id or currency_code differs.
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
