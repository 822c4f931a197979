#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace zw::frame {

// The separators and the fraction limit of a grouped decimal number such as
// "#,##0.#########": the integer part grouped by thousands, at most
// `maxFractionDigits` digits after the separator.
struct DecimalFormat {
  QChar decimalSeparator = QLatin1Char('.');
  QChar groupSeparator = QLatin1Char(',');
  int maxFractionDigits = 9;

  // The separators of `locale`.
  static DecimalFormat forLocale(const QLocale& locale, int maxFractionDigits);
  // The integer with a group separator before every three digits from the right.
  QString formatInteger(qint64 value) const;
};

}  // namespace zw::frame
