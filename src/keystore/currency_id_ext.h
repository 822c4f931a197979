#pragma once

#include <string>
#include <string_view>

namespace zw::keystore {

// Tests on a currency identifier (12 decimal digits, the first two naming the
// chain), written with or without one leading lower-case "0x".
namespace CurrencyIdExt {

inline constexpr std::string_view kMainZor = "000000000001";  // ZOR on the zorvane chain
inline constexpr std::string_view kErcZor = "010000000003";   // ZOR as a token on Ethereum

// The text with one leading "0x" removed ("0X" is kept).
std::string_view removePrefix(std::string_view currencyId);
bool isMainZOR(std::string_view currencyId);
bool isErcZOR(std::string_view currencyId);

}  // namespace CurrencyIdExt
}  // namespace zw::keystore
