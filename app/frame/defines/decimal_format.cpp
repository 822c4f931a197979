/*
 * Copies a locale's separators into a format and groups the digits of integers with them.
 */
#include "frame/defines/decimal_format.h"

namespace zw::frame {

DecimalFormat DecimalFormat::forLocale(const QLocale& locale, int maxFractionDigits) {
  DecimalFormat format;
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  // A separator that is not exactly one QChar cannot be held here, so the default stays.
  if (decimal.size() == 1) format.decimalSeparator = decimal.front();
  if (group.size() == 1) format.groupSeparator = group.front();
  format.maxFractionDigits = maxFractionDigits;
  return format;
}

QString DecimalFormat::formatInteger(qint64 value) const {
  const QString digits = QString::number(value);
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    // Counts the digits still to come: 1234567 gets separators before indexes 1 and 4.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
    out += digits[i];
  }
  return out;
}

}  // namespace zw::frame
