/*
 * Asks ICU for the locale's default currency and keeps it only if it is in the supported list. A
 * failed lookup gives an empty code, which is not in the list and so ends in the fallback as well.
 */
#include "keystore/support_currency.h"

#include <unicode/ucurr.h>
#include <unicode/utypes.h>

#include <algorithm>

#include "common/locale_platform.h"

namespace zw::keystore {
namespace {

// The locale's default currency as the ICU locale data names it; empty when
// it has none.
std::string localeCurrency(const std::string& localeName) {
  // Room for three letters and the closing zero.
  UChar code[4] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = ucurr_forLocale(localeName.c_str(), code, 4, &status);
  if (U_FAILURE(status) || length != 3) return {};
  std::string out;
  for (int i = 0; i < 3; ++i) {
    // Only A to Z may pass, so narrowing the UTF-16 unit to char loses nothing.
    if (code[i] < 'A' || code[i] > 'Z') return {};
    out.push_back(static_cast<char>(code[i]));
  }
  return out;
}

}  // namespace

std::string supportCurrencyFor(std::string_view localeName) {
  const std::string code = localeCurrency(std::string(localeName));
  const bool supported = std::find(kSupportedCurrencies.begin(), kSupportedCurrencies.end(),
                                   code) != kSupportedCurrencies.end();
  return std::string(supported ? std::string_view(code) : kFallbackCurrency);
}

std::string supportCurrency() { return supportCurrencyFor(LocalePlatform::formedLocaleName()); }

}  // namespace zw::keystore
