#include "chain_client/utils/whole_coins.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <boost/multiprecision/cpp_int.hpp>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zw::chain {
namespace {

// Far past the smallest subnormal double (about 4.9e-324) for any amount a
// 256-bit word can hold, so a larger count reads as zero without building
// a huge exponent.
constexpr unsigned kDecimalsCap = 100000;

// Decimal text is read in the "C" locale whatever the person's is: the
// application takes the environment's locale at start, and under one that
// writes decimals with a comma strtod would stop at the ".".
locale_t cLocale() {
  static const locale_t kCLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return kCLocale;
}

}  // namespace

double wholeCoins(const BigInt& amount, unsigned decimals) {
  if (amount == 0) return 0.0;
  if (decimals > kDecimalsCap) decimals = kDecimalsCap;
  // strtod rounds a decimal text correctly (round-to-nearest), underflow to
  // zero included; "<digits>e-<decimals>" is the exact quotient.
  const std::string text = amount.str() + "e-" + std::to_string(decimals);
  errno = 0;
  return std::strtod(text.c_str(), nullptr);
}

double wholeCoins(const BigInt& amount, const BigInt& decimals) {
  if (decimals < 0) throw FormatError("negative decimals: " + decimals.str());
  if (decimals > kDecimalsCap) return wholeCoins(amount, kDecimalsCap);
  return wholeCoins(amount, decimals.convert_to<unsigned>());
}

double sumWholeCoins(const std::vector<double>& amounts) {
  double plain = 0;
  for (const double amount : amounts) plain += amount;
  if (!std::isfinite(plain)) return plain;
  // Each amount as digits times a power of ten, from its shortest form
  // ("d.ddde-XX"); all brought to the smallest power, added, read back.
  struct Term {
    BigInt digits;
    int exponent;
  };
  std::vector<Term> terms;
  int least = 0;  // never above the units place: the sum is a count of 10^least
  for (const double amount : amounts) {
    if (amount == 0) continue;
    std::array<char, 64> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), amount,
                                       std::chars_format::scientific);
    std::string_view text(buffer.data(), static_cast<size_t>(written.ptr - buffer.data()));
    const size_t e = text.find('e');
    std::string digits(text.substr(0, e));
    int exponent = 0;
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(),
                    exponent);
    if (const size_t point = digits.find('.'); point != std::string::npos) {
      exponent -= static_cast<int>(digits.size() - point - 1);
      digits.erase(point, 1);
    }
    terms.push_back({BigInt(digits), exponent});
    least = std::min(least, exponent);
  }
  BigInt total = 0;
  for (const Term& term : terms) {
    total += term.digits *
             boost::multiprecision::pow(BigInt(10), static_cast<unsigned>(term.exponent - least));
  }
  return wholeCoins(total, static_cast<unsigned>(-least));
}

std::optional<double> parseWholeCoinText(std::string_view text) {
  // Only what a decimal number is made of: no blanks, no hexadecimal floats,
  // no "inf" or "nan", which strtod would otherwise accept.
  if (text.empty()) return std::nullopt;
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') {
      return std::nullopt;
    }
  }
  if (!digit) return std::nullopt;
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = ::strtod_l(copy.c_str(), &end, cLocale());
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Past a double ("1e400", hundreds of digits) is no amount: never infinity.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace zw::chain
