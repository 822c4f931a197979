#pragma once

#include <QChar>
#include <QLocale>
#include <QRegularExpression>
#include <QString>
#include <optional>

#include "frame/defines/text_editing_value.h"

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

// Keeps an amount field a grouped decimal number while the user types:
// digits and one decimal separator only, the integer part grouped (at most
// 18 digits), the fraction cut to the format's limit, and the caret kept
// after the same digit it followed.
class AmountInputFormatter {
 public:
  explicit AmountInputFormatter(DecimalFormat format);

  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue);

  // The grouping and truncation of a text that holds only digits and
  // separators.
  QString formatPattern(const QString& text) const;

  const DecimalFormat& format() const { return format_; }

 private:
  // Keeps the pieces of `value` that are digits optionally followed by one
  // separator, moving the selection with them.
  TextEditingValue filter(const TextEditingValue& value) const;
  bool isUserInput(QChar c) const;

  DecimalFormat format_;
  QRegularExpression decimalRegex_;
  std::optional<TextEditingValue> lastValue_;
};

}  // namespace zw::frame
