#include "sheets/fee_display.h"

#include <gtest/gtest.h>

#include "frame/defines/decimal_pattern.h"
#include "sheets/sheet_test_support.h"

namespace zw::sheets {
namespace {

using wallet::FeeEstimateInfo;

// Every digit of the fee: the summary shows the same figure, and a small
// Ethereum fee rounded to a few places would read as nothing.
TEST(FeeOptionsTest, TheFeeRowShowsTheExactFeeUnitAndClock) {
  testing::useEnglish();
  const struct {
    const char* coin;
    std::optional<FeeEstimateInfo> fee;
    std::optional<chain::BigInt> gasLimit;
    const char* label;
    const char* line;
  } cases[] = {
      {"000000000001", FeeEstimateInfo("wallet_send_fee_normal", 100, 100 / 1e9, 2),
       chain::BigInt(49000), "Normal", "0.0049 ZOR | (4,900,000 GHUG) | 00:00:02"},
      {"010000000002", FeeEstimateInfo("wallet_send_fee_normal", 20, 2e-8, 90),
       chain::BigInt(29000), "Normal", "0.00058 ETH | (580,000 GWEI) | 00:01:30"},
      // A gas price of a few wei, as a quiet test chain asks.
      {"010000000002", FeeEstimateInfo("wallet_send_fee_low", 0.000000007, 7e-18, 60),
       chain::BigInt(29000), "Slow", "0.000000000000203 ETH | (0.000203 GWEI) | 00:01:00"},
      {"010000000002", FeeEstimateInfo("wallet_send_fee_normal", 1, 1e-9, 300), std::nullopt,
       "Normal", "0 ETH | (0 GWEI) | 00:05:00"},
      {"010000000002", FeeEstimateInfo("wallet_send_fee_high", -1, -1e-9, 30),
       chain::BigInt(29000), "Fast", "- ETH | (- GWEI) | 00:00:30"},
      {"000000000001", std::nullopt, chain::BigInt(49000), "-", "- | - | -"},
  };
  for (const auto& c : cases) {
    const FeeDisplay display = FeeDisplay::of(c.coin, c.fee, c.gasLimit);
    EXPECT_EQ(display.label, QString::fromLatin1(c.label)) << c.line;
    EXPECT_EQ(display.line(), QString::fromLatin1(c.line));
    if (c.fee && c.gasLimit && c.fee->feeValue >= 0) {
      // The figure the summary is made from.
      EXPECT_EQ(display.fee.section(QLatin1Char(' '), 0, 0),
                frame::DecimalPattern::exactUnits(*c.fee->feeUnits(*c.gasLimit), 18));
    }
  }
}

}  // namespace
}  // namespace zw::sheets
