/*
 * Reads a coin's price out of a stored exchange-ratio row and writes values with the currency code
 * behind them. The code is asked for on each call, so a row is compared with the currency in force
 * at that moment.
 */
#include "frame/defines/display_currency.h"

#include "common/json_reader.h"
#include "data/coingecko_exchange_ratio_info.h"
#include "frame/defines/decimal_pattern.h"
#include "keystore/support_currency.h"

namespace zw::frame {

std::string DisplayCurrency::code() { return keystore::supportCurrency(); }

bool DisplayCurrency::isShown(const db::ExchangeRatioData& row) {
  return row.toCurrencySymbol == code();
}

double DisplayCurrency::priceOf(const std::optional<db::ExchangeRatioData>& row) {
  if (!row || !isShown(*row)) return 0.0;
  // A body that does not parse counts as no price, so callers get 0 and no exception.
  try {
    return data::CoingeckoExchangeRatioInfo::fromJson(json::parse<Json>(row->body))
        .current_price.toDouble();
  } catch (const std::exception&) {
    return 0.0;
  }
}

QString DisplayCurrency::valueText(double value) {
  return DecimalPattern::amount(value) + QLatin1Char(' ') + QString::fromStdString(code());
}

QString DisplayCurrency::priceLine(const QString& symbol, double price) {
  return QStringLiteral("1 ") + symbol + QStringLiteral(" ≒ ") + valueText(price);
}

}  // namespace zw::frame
