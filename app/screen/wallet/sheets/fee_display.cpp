/*
 * Turns a fee estimate into the texts a fee row shows. Both amounts are a per-gas value times the
 * gas limit, and an estimate of 3,725 seconds reads 01:02:05.
 */
#include "screen/wallet/sheets/fee_display.h"

#include <QTime>

#include "defines/decimal_pattern.h"
#include "defines/translations.h"

namespace zw::sheets {

// Without a fee, each text is a dash. With a fee but no gas limit, the gas counts as 0 and both
// amounts are zero. Ids starting with "00" get the ZOR and GHUG units, and any other id gets ETH
// and GWEI.
FeeDisplay FeeDisplay::of(const std::string& currencyId, const std::optional<FeeEstimateInfo>& fee,
                          const std::optional<chain::BigInt>& gasLimit) {
  const QString dash = QStringLiteral("-");
  if (!fee) return {dash, dash, dash, dash};
  const bool zor = currencyId.starts_with("00");
  const double gas = gasLimit ? gasLimit->convert_to<double>() : 0.0;
  const frame::DecimalPattern pattern = frame::DecimalPattern::current(3);
  FeeDisplay display;
  display.label = frame::tr_(fee->feeLabel);
  display.fee = pattern.formatDouble(fee->feeValue * gas) + QLatin1Char(' ') +
                (zor ? QStringLiteral("ZOR") : QStringLiteral("ETH"));
  display.gasFee = QLatin1Char('(') + pattern.formatDouble(fee->feeUnitValue * gas) +
                   QLatin1Char(' ') + (zor ? QStringLiteral("GHUG") : QStringLiteral("GWEI")) +
                   QLatin1Char(')');
  // Seconds as a time of day: a wait of a day or more wraps, as a clock does.
  display.time = QTime(0, 0).addSecs(fee->estTime).toString(QStringLiteral("HH:mm:ss"));
  return display;
}

QString FeeDisplay::line() const {
  return fee + QStringLiteral(" | ") + gasFee + QStringLiteral(" | ") + time;
}

}  // namespace zw::sheets
