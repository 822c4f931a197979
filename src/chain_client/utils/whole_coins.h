#pragma once

#include <optional>
#include <string_view>
#include <vector>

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

// The sum of amounts already in whole coins, added as the decimals they were
// read from: each is taken as the shortest decimal that gives its double
// back (0.7 as 0.7), the decimals are added exactly, and the sum is read
// back once. So 0.7 + 0.1 is 0.8, where adding the doubles gives
// 0.7999999999999999 and a balance cut to three digits would show 0.799.
// A sum past a double is infinity; an infinite or NaN amount gives the
// doubles' own sum.
double sumWholeCoins(const std::vector<double>& amounts);

// A decimal text that already counts whole coins ("1.25", "-3", "2e-3"),
// read as the nearest double. nullopt for anything else, blanks included, and
// for a number past a double.
std::optional<double> parseWholeCoinText(std::string_view text);

}  // namespace zw::chain
