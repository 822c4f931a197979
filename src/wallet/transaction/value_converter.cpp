#include "wallet/transaction/value_converter.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace zw::wallet {
namespace {

using chain::BigInt;

// The digits of a non-negative decimal number, split at the point.
struct DecimalDigits {
  bool negative = false;
  std::string whole;     // ASCII digits, may be empty
  std::string fraction;  // ASCII digits, may be empty
};

BigInt pow10(unsigned exponent) {
  BigInt result = 1;
  for (unsigned i = 0; i < exponent; ++i) result *= 10;
  return result;
}

void checkDecimals(unsigned decimals) {
  if (decimals > ValueConverter::kMaxDecimals) {
    throw AmountFormatError("unsupported number of decimals: " + std::to_string(decimals));
  }
}

BigInt scale(const DecimalDigits& digits, unsigned decimals) {
  std::string kept = digits.whole;
  std::string fraction = digits.fraction;
  bool roundUp = false;
  if (fraction.size() > decimals) {
    // The first dropped digit decides: 5 or more is at least one half.
    roundUp = fraction[decimals] >= '5';
    fraction.resize(decimals);
  }
  fraction.append(decimals - fraction.size(), '0');
  kept += fraction;
  BigInt result = 0;
  for (char c : kept) result = result * 10 + (c - '0');
  if (roundUp) result += 1;
  return digits.negative ? BigInt(-result) : result;
}

constexpr long kMaxExponent = 1000;

// "[+-]digits[.digits][(e|E)[+-]digits]" with at least one digit before the
// exponent; nothing else.
std::optional<DecimalDigits> readPlainDecimal(std::string_view text) {
  DecimalDigits out;
  size_t i = 0;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    out.negative = text[i] == '-';
    ++i;
  }
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  bool wholeDigits = false;
  while (i < text.size() && isDigit(text[i])) {
    wholeDigits = true;
    // Leading zeros change nothing and are not kept.
    if (!out.whole.empty() || text[i] != '0') out.whole += text[i];
    ++i;
  }
  // An amount has at most 78 digits; past the exponent's own bound the text
  // is refused, not built into a number at a cost that grows with its square
  // (an explorer's record is outside text and can carry a megabyte of them).
  if (out.whole.size() > static_cast<size_t>(kMaxExponent)) return std::nullopt;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) out.fraction += text[i++];
  }
  if (!wholeDigits && out.fraction.empty()) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negativeExponent = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negativeExponent = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    while (i < text.size() && isDigit(text[i])) {
      exponent = exponent * 10 + (text[i++] - '0');
      // Beyond this no amount makes sense; refuse instead of building a
      // number with millions of digits.
      if (exponent > kMaxExponent) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;
  // Move the point by the exponent.
  if (exponent > 0) {
    size_t move = static_cast<size_t>(exponent);
    std::string fraction = out.fraction;
    fraction.append(move > fraction.size() ? move - fraction.size() : 0, '0');
    out.whole += fraction.substr(0, move);
    out.fraction = fraction.substr(move);
  } else if (exponent < 0) {
    size_t move = static_cast<size_t>(-exponent);
    std::string whole = std::string(move > out.whole.size() ? move - out.whole.size() : 0, '0') +
                        out.whole;
    out.fraction = whole.substr(whole.size() - move) + out.fraction;
    out.whole = whole.substr(0, whole.size() - move);
  }
  return out;
}

bool isSpaceLike(UChar32 c) {
  return c == 0x20 || c == 0xA0 || c == 0x202F || c == 0x2009 || c == 0x2007;
}

bool isApostropheLike(UChar32 c) { return c == '\'' || c == 0x2019 || c == 0x02BC; }

// Whether c, typed by a user, stands for the locale's symbol: the symbol
// itself, or the character one types on a keyboard for a space or an
// apostrophe that the locale writes with a typographic variant.
bool matchesSymbol(UChar32 c, const icu::UnicodeString& symbol) {
  if (symbol.length() == 0) return false;
  UChar32 s = symbol.char32At(0);
  if (c == s) return true;
  if (isSpaceLike(s) && isSpaceLike(c)) return true;
  if (isApostropheLike(s) && isApostropheLike(c)) return true;
  return false;
}

bool matchesMinus(UChar32 c, const icu::UnicodeString& minus) {
  return c == '-' || c == 0x2212 || (minus.length() > 0 && c == minus.char32At(0));
}

DecimalDigits readLocaleNumber(std::string_view text, const std::string& localeName) {
  const std::string shown(text);
  auto fail = [&]() -> AmountFormatError {
    return AmountFormatError("not a number: \"" + shown + "\"");
  };
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale locale = localeName.empty() ? icu::Locale::getDefault()
                                          : icu::Locale::createCanonical(localeName.c_str());
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    symbols = icu::DecimalFormatSymbols(icu::Locale::getRoot(), status);
  }
  const icu::UnicodeString decimalSep =
      symbols.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol);
  const icu::UnicodeString groupingSep =
      symbols.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol);
  const icu::UnicodeString minusSign =
      symbols.getSymbol(icu::DecimalFormatSymbols::kMinusSignSymbol);

  icu::UnicodeString input = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(),
                                                                           text.size()));
  if (input.indexOf(static_cast<UChar>(0xFFFD)) >= 0) throw fail();
  input.trim();
  std::vector<UChar32> chars;
  for (int32_t i = 0; i < input.length(); i = input.moveIndex32(i, 1)) {
    chars.push_back(input.char32At(i));
  }

  DecimalDigits out;
  size_t i = 0;
  if (i < chars.size() && (matchesMinus(chars[i], minusSign) || chars[i] == '+')) {
    out.negative = chars[i] != '+';
    ++i;
  }
  auto digitOf = [](UChar32 c) -> int {
    return u_charType(c) == U_DECIMAL_DIGIT_NUMBER ? u_charDigitValue(c) : -1;
  };
  bool sawPoint = false;
  for (; i < chars.size(); ++i) {
    UChar32 c = chars[i];
    int digit = digitOf(c);
    if (digit >= 0) {
      (sawPoint ? out.fraction : out.whole) += static_cast<char>('0' + digit);
      continue;
    }
    if (!sawPoint && matchesSymbol(c, decimalSep)) {
      sawPoint = true;
      continue;
    }
    // A grouping separator stands between two digits of the whole part.
    bool between = !sawPoint && !out.whole.empty() && i + 1 < chars.size() &&
                   digitOf(chars[i + 1]) >= 0;
    if (between && matchesSymbol(c, groupingSep)) continue;
    throw fail();
  }
  if (out.whole.empty() && out.fraction.empty()) throw fail();
  return out;
}

bool isZero(const DecimalDigits& digits) {
  for (char c : digits.whole + digits.fraction) {
    if (c != '0') return false;
  }
  return true;
}

}  // namespace

BigInt ValueConverter::decimalStringToBigInt(std::string_view text, unsigned decimals,
                                             const std::string& localeName) {
  checkDecimals(decimals);
  DecimalDigits digits = readLocaleNumber(text, localeName);
  if (digits.negative && !isZero(digits)) {
    throw AmountFormatError("negative amount: \"" + std::string(text) + "\"");
  }
  digits.negative = false;
  return scale(digits, decimals);
}

BigInt ValueConverter::doubleToBigInt(double value, unsigned decimals) {
  checkDecimals(decimals);
  if (!std::isfinite(value)) throw AmountFormatError("not a finite number");
  if (value < 0) throw AmountFormatError("negative amount");
  // Shortest text that reads back as the same double, in plain notation.
  char buffer[512];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (ec != std::errc()) throw AmountFormatError("number out of range");
  auto digits = readPlainDecimal(std::string_view(buffer, end - buffer));
  if (!digits) throw AmountFormatError("number out of range");
  return scale(*digits, decimals);
}

BigInt ValueConverter::decimalToBigInt(std::string_view plainDecimal, unsigned decimals) {
  return tryDecimalToBigInt(plainDecimal, decimals).value_or(0);
}

std::optional<BigInt> ValueConverter::tryDecimalToBigInt(std::string_view plainDecimal,
                                                         unsigned decimals) {
  checkDecimals(decimals);
  auto digits = readPlainDecimal(plainDecimal);
  if (!digits) return std::nullopt;
  return scale(*digits, decimals);
}

std::string ValueConverter::toDecimalString(const BigInt& units, unsigned decimals) {
  checkDecimals(decimals);
  const bool negative = units < 0;
  BigInt magnitude = negative ? BigInt(-units) : units;
  const BigInt unit = pow10(decimals);
  std::string whole = BigInt(magnitude / unit).str();
  std::string fraction = BigInt(magnitude % unit).str();
  fraction.insert(0, decimals - std::min<size_t>(decimals, fraction.size()), '0');
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string out = negative ? "-" + whole : whole;
  if (!fraction.empty()) out += "." + fraction;
  return out;
}

}  // namespace zw::wallet
