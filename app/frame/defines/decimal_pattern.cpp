/*
 * Writes numbers by working on their decimal digits as text. Doubles and big integers are first
 * turned into plain decimal text, and formatDecimal then does the checking, rounding, trimming and
 * grouping for all of them. The static helpers pick the fraction limit and take the separators
 * from the language of the screens.
 */
#include "frame/defines/decimal_pattern.h"

#include <QLocale>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string>

#include "frame/defines/translations.h"

namespace zw::frame {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Adds one to a run of decimal digits; "99" becomes "100".
std::string increment(std::string digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return digits;
    }
    *it = '0';
  }
  return "1" + digits;
}

}  // namespace

DecimalPattern DecimalPattern::current(int maxFractionDigits) {
  return DecimalPattern(DecimalFormat::forLocale(Translations::qtLocale(), maxFractionDigits));
}

QString DecimalPattern::amount(double value) { return current(3).formatDouble(value); }

QString DecimalPattern::balance(double value) { return current(3).formatDoubleDown(value); }

// The fraction limit equals the number of decimals, so formatDecimal has no digit to round away.
QString DecimalPattern::exactUnits(const chain::BigInt& units, unsigned decimals) {
  return current(int(decimals)).formatUnits(units, decimals);
}

std::optional<QString> DecimalPattern::formatDecimal(std::string_view text) const {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::string whole;
  std::string fraction;
  while (i < text.size() && isDigit(text[i])) whole += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) fraction += text[i++];
  }
  // Text left over after the digits means a character that does not belong; a lone "-" or "." has
  // no digits at all. Both give nullopt.
  if (i != text.size() || (whole.empty() && fraction.empty())) return std::nullopt;

  const size_t keep = static_cast<size_t>(std::max(format_.maxFractionDigits, 0));
  if (fraction.size() > keep) {
    // Only the first dropped digit decides. With three digits kept, 9.9996 has '6' there, so
    // "9999" becomes "10000" and is split again into "10" and "000", which ends as "10". Splitting
    // from the right lets the carry lengthen the whole part, even when that was empty.
    const bool up = fraction[keep] >= '5';
    fraction.resize(keep);
    if (up) {
      std::string digits = increment(whole + fraction);
      whole = digits.substr(0, digits.size() - keep);
      fraction = digits.substr(digits.size() - keep);
    }
  }
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  const size_t firstNonZero = whole.find_first_not_of('0');
  // Leading zeros go, and an empty or all-zero whole part becomes a single "0", so ".5" is written
  // with a zero in front.
  whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);

  QString out;
  // A value that rounds to zero is written without its sign.
  if (negative && (whole != "0" || !fraction.empty())) out += QLatin1Char('-');
  for (size_t d = 0; d < whole.size(); ++d) {
    if (d > 0 && (whole.size() - d) % 3 == 0) out += format_.groupSeparator;
    out += QLatin1Char(whole[d]);
  }
  if (!fraction.empty()) {
    out += format_.decimalSeparator;
    out += QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
  }
  return out;
}

QString DecimalPattern::formatDouble(double value) const {
  if (!std::isfinite(value)) return QString::number(value);
  // The longest fixed form of a double is about 330 characters.
  std::array<char, 400> buffer{};
  // Without a precision, to_chars gives the shortest digits that read back as the same double, so
  // rounding starts from 1.2345 and not from its longer binary expansion.
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return formatDecimal(std::string_view(buffer.data(), result.ptr - buffer.data()))
      .value_or(QString::number(value));
}

QString DecimalPattern::formatDoubleDown(double value) const {
  if (!std::isfinite(value)) return QString::number(value);
  std::array<char, 400> buffer{};
  const auto result =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  std::string_view text(buffer.data(), result.ptr - buffer.data());
  if (const size_t point = text.find('.'); point != std::string_view::npos) {
    // Cutting before formatDecimal leaves it nothing to round: 1.2399 with three digits becomes
    // "1.239". A shorter text stays whole, since substr stops at its end, and a limit of zero
    // leaves "1.", which formatDecimal accepts.
    text = text.substr(0, point + 1 + size_t(std::max(format_.maxFractionDigits, 0)));
  }
  return formatDecimal(text).value_or(QString::number(value));
}

QString DecimalPattern::formatUnits(const chain::BigInt& units, unsigned decimals) const {
  const bool negative = units < 0;
  std::string digits = (negative ? chain::BigInt(-units) : units).str();
  // Pads so that at least one digit stands before the point: 5 units with 3 decimals become
  // "0005", then "0.005".
  if (digits.size() <= decimals) digits.insert(0, decimals + 1 - digits.size(), '0');
  std::string text = negative ? "-" : "";
  text += digits.substr(0, digits.size() - decimals);
  if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
  // The text built here is always digits with an optional sign and point, so formatDecimal returns
  // a value.
  return *formatDecimal(text);
}

}  // namespace zw::frame
