#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"
#include "wallet/wallet_error.h"

namespace zw::wallet {

// An amount text that is no number, or a number the wallet cannot send.
class AmountFormatError : public WalletError {
 public:
  explicit AmountFormatError(const std::string& message)
      : WalletError(Kind::InvalidAmount, message) {}
};

// Turns amounts into whole numbers of a coin's smallest unit. Every path
// works on decimal digits, never through binary floating point, so 1.1 is
// exactly 11 followed by (decimals - 1) zeros.
//
// The zorvane coin, ZTK tokens, Ether and gas prices use 18 decimals; an
// ERC-20 token uses its contract's decimals().
class ValueConverter {
 public:
  static constexpr unsigned kDefaultDecimals = 18;
  // Far beyond any token; bounds the size of the numbers built.
  static constexpr unsigned kMaxDecimals = 77;

  // An amount as the user typed it, read with the decimal and grouping
  // separators of the locale (ICU locale id such as "en_US" or "de_DE"; the
  // empty text means the process's default locale). Grouping separators are
  // accepted between digits of the whole part. Fraction digits beyond
  // `decimals` are rounded half away from zero.
  // Fails with AmountFormatError for a text that is no number, and for a
  // negative amount.
  static chain::BigInt decimalStringToBigInt(std::string_view text,
                                             unsigned decimals = kDefaultDecimals,
                                             const std::string& localeName = {});

  // A number such as a fee option: its shortest decimal text (which drops
  // binary noise: 0.1 gives 1 followed by 17 zeros), then scaled. Written
  // and read without any locale. Fails with AmountFormatError for a
  // negative, infinite or NaN value.
  static chain::BigInt doubleToBigInt(double value, unsigned decimals = kDefaultDecimals);

  // A plain decimal text ("-12.5", "3", "1e-19", "0.000001"): scaled by
  // 10^decimals, rounded half away from zero; zero when the text does not
  // read as a decimal.
  static chain::BigInt decimalToBigInt(std::string_view plainDecimal,
                                       unsigned decimals = kDefaultDecimals);
  // The same, nullopt when the text does not read as a decimal.
  static std::optional<chain::BigInt> tryDecimalToBigInt(std::string_view plainDecimal,
                                                         unsigned decimals = kDefaultDecimals);

  // The inverse for display: units / 10^decimals as exact decimal text
  // without trailing zeros ("1.5", "0.0049", "12").
  static std::string toDecimalString(const chain::BigInt& units,
                                     unsigned decimals = kDefaultDecimals);
};

}  // namespace zw::wallet
