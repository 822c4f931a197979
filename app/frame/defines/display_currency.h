#pragma once

#include <QString>
#include <optional>
#include <string>

#include "database/services_records.h"

namespace zw::frame {

// The one currency every screen shows values in, and the one conversion
// into it. The exchange-ratio table keeps one price per coin and target
// currency, so a wallet that ran in English and then in Korean holds a
// coin's USD price beside its KRW one: every screen takes the row of the
// display currency (a row in another currency counts as no price), so a
// coin's value reads the same wherever it shows.
class DisplayCurrency {
 public:
  // The currency code values are shown in and prices are asked in
  // (keystore::supportCurrency).
  static std::string code();
  // Whether `row` prices its coin in the display currency.
  static bool isShown(const db::ExchangeRatioData& row);
  // The price of one coin in the display currency: 0 without a row, with
  // a row in another currency or without a readable price.
  static double priceOf(const std::optional<db::ExchangeRatioData>& row);
  // A value as the screens write it: the amount in the locale's pattern, a
  // blank and the code ("5,118,750 KRW").
  static QString valueText(double value);
  // The price of one coin: "1 ETH ≒ 2,925,000 KRW".
  static QString priceLine(const QString& symbol, double price);
};

}  // namespace zw::frame
