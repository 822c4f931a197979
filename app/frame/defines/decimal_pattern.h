#pragma once

#include <QString>
#include <optional>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "frame/defines/decimal_format.h"

namespace zw::frame {

// How the screens write a number: the integer part grouped by thousands, at
// most `maxFractionDigits` fraction digits, trailing zeros dropped ("#,##0.###"
// for three). Rounding is half away from zero and works on the decimal digits,
// never through a double, so 1.2345 with three digits is 1.235.
class DecimalPattern {
 public:
  explicit DecimalPattern(DecimalFormat format) : format_(format) {}

  // The pattern with the separators of the locale the screens are shown in.
  static DecimalPattern current(int maxFractionDigits);
  // An amount of coins or a price as the screens show it: the current
  // locale's pattern with at most three fraction digits.
  static QString amount(double value);
  // A balance held, as the screens show it: the same pattern with the
  // digits past the third cut off, so it never reads as more than is held.
  static QString balance(double value);
  // units / 10^decimals with every digit, in the current locale's
  // pattern: amounts and fees a person confirms are never rounded.
  static QString exactUnits(const chain::BigInt& units, unsigned decimals);

  // A plain decimal text: an optional "-", digits, optionally a point and
  // more digits ("12.5", "0.000021", ".5"). nullopt for anything else,
  // blanks and exponents included.
  std::optional<QString> formatDecimal(std::string_view plainDecimal) const;
  // The shortest decimal text that reads back as `value`, then as above.
  // Infinity and NaN are written as QString::number writes them.
  QString formatDouble(double value) const;
  // The same with the digits past the pattern's last cut off rather than
  // rounded (toward zero): a balance an amount is chosen against never
  // reads as more than it is.
  QString formatDoubleDown(double value) const;
  // units / 10^decimals, exactly.
  QString formatUnits(const chain::BigInt& units, unsigned decimals) const;

  const DecimalFormat& format() const { return format_; }

 private:
  DecimalFormat format_;
};

}  // namespace zw::frame
