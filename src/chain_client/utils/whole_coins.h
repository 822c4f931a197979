#pragma once

#include <optional>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// Amounts arrive as integers of a coin's smallest unit and are stored as
// whole coins. The quotient is formed as exact decimal text and read back
// once, so the stored double is the correctly rounded value of
// amount / 10^decimals (converting both integers to double first and dividing
// would round twice, and an amount above 2^53 would already be off).
//
// A negative amount keeps its sign. Decimals beyond what a double can show
// give 0 for every amount; a negative decimals count is a FormatError.
double wholeCoins(const BigInt& amount, const BigInt& decimals);
double wholeCoins(const BigInt& amount, unsigned decimals);

// A decimal text that already counts whole coins ("1.25", "-3", "2e-3"),
// read as the nearest double. nullopt for anything else, blanks included, and
// for a number past a double.
std::optional<double> parseWholeCoinText(std::string_view text);

}  // namespace zw::chain
