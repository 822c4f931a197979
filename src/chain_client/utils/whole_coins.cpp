#include "chain_client/utils/whole_coins.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zw::chain {
namespace {

// Far past the smallest subnormal double (about 4.9e-324) for any amount a
// 256-bit word can hold, so a larger count reads as zero without building
// a huge exponent.
constexpr unsigned kDecimalsCap = 100000;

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
  // Read in the "C" locale whatever the person's is: the application takes
  // the environment's locale at start, and under one that writes decimals
  // with a comma strtod would stop at the ".".
  static const locale_t kCLocale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const std::string copy(text);
  char* end = nullptr;
  errno = 0;
  const double value = ::strtod_l(copy.c_str(), &end, kCLocale);
  if (end != copy.c_str() + copy.size()) return std::nullopt;
  // Past a double ("1e400", hundreds of digits) is no amount: never infinity.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace zw::chain
