#include "sheets/fee_display.h"

#include <QTime>

#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "wallet/transaction/value_converter.h"

namespace zw::sheets {

FeeDisplay FeeDisplay::of(const std::string& currencyId,
                          const std::optional<wallet::FeeEstimateInfo>& fee,
                          const std::optional<chain::BigInt>& gasLimit) {
  const QString dash = QStringLiteral("-");
  if (!fee) return {dash, dash, dash, dash};
  const bool zor = currencyId.starts_with("00");
  const chain::BigInt gas = gasLimit.value_or(0);
  constexpr unsigned kUnits = wallet::ValueConverter::kDefaultDecimals;
  FeeDisplay display;
  display.label = frame::tr_(fee->feeLabel);
  // Every digit: the summary shows this same figure, and a fee rounded to
  // a few places reads as 0 on Ethereum.
  const std::optional<chain::BigInt> units = fee->feeUnits(gas);
  display.fee = (units ? frame::DecimalPattern::exactUnits(*units, kUnits) : dash) +
                QLatin1Char(' ') + (zor ? QStringLiteral("ZOR") : QStringLiteral("ETH"));
  QString perUnitText = dash;
  try {
    const chain::BigInt perUnit = wallet::ValueConverter::doubleToBigInt(fee->feeUnitValue, kUnits);
    perUnitText = frame::DecimalPattern::exactUnits(perUnit * gas, kUnits);
  } catch (const wallet::AmountFormatError&) {
    // A price that is no number: nothing to show in the display unit.
  }
  display.gasFee = QLatin1Char('(') + perUnitText + QLatin1Char(' ') +
                   (zor ? QStringLiteral("GHUG") : QStringLiteral("GWEI")) + QLatin1Char(')');
  // Seconds as a time of day: a wait of a day or more wraps, as a clock does.
  display.time = QTime(0, 0).addSecs(fee->estTime).toString(QStringLiteral("HH:mm:ss"));
  return display;
}

QString FeeDisplay::line() const { return fee + QStringLiteral(" | ") + detail(); }

QString FeeDisplay::detail() const { return gasFee + QStringLiteral(" | ") + time; }

}  // namespace zw::sheets
