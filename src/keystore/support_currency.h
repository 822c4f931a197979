#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zw::keystore {

// The fiat currencies values can be shown in; anything else shows in USD.
inline constexpr std::array<std::string_view, 8> kSupportedCurrencies{"KRW", "USD", "VND", "CNY",
                                                                      "JPY", "EUR", "GBP", "HKD"};
inline constexpr std::string_view kFallbackCurrency = "USD";

// The currency the wallet shows fiat values in: the default currency of the
// device locale (LocalePlatform::formedLocaleName) when it is supported,
// otherwise "USD".
std::string supportCurrency();
// The same for a formed locale name such as "ko_KR".
std::string supportCurrencyFor(std::string_view localeName);

}  // namespace zw::keystore
