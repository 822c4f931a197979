/*
 * Covers the way from a gas price to the fee a person picks. An oracle's answer is read into
 * EthGasStation, feeOptionsOf turns that into four choices, and feeOptionOfGasPrice makes a single
 * choice from a node's price. FeeDisplay then combines a choice with a gas limit into the text of
 * the fee row. Prices from the oracle, in GWEI and in ether differ by powers of ten, so the
 * expected numbers pin each conversion.
 */
#include "sheets/fee_options.h"

#include <gtest/gtest.h>

#include "frame/defines/decimal_pattern.h"

#include "sheets/fee_display.h"
#include "sheets/sheet_test_support.h"

namespace zw::sheets {
namespace {

TEST(FeeOptionsTest, OracleValuesThatAreMissingOrNotNumbersCountAsZero) {
  // Numbers are accepted as such or as text, so "35.5" is read as 35.5. Null, a word and a boolean
  // each give 0 and do not throw.
  const EthGasStation station = EthGasStation::fromJson({{"fast", "35.5"},
                                                         {"fastest", nullptr},
                                                         {"safeLow", "fast"},
                                                         {"average", 200},
                                                         {"blockNum", "12.5"},
                                                         {"avgWait", 1.5},
                                                         {"fastWait", true}});
  EXPECT_EQ(station.fast, 35.5);
  EXPECT_EQ(station.fastest, 0.0);
  EXPECT_EQ(station.safeLow, 0.0);
  EXPECT_EQ(station.average, 200.0);
  // A block number is whole, so the text "12.5" is refused and not cut down to 12.
  EXPECT_EQ(station.blockNum, 0);
  EXPECT_EQ(station.avgWait, 1.5);
  EXPECT_EQ(station.fastWait, 0.0);
  // An answer that is not an object at all gives zeros too.
  EXPECT_EQ(EthGasStation::fromJson(nlohmann::json::array()).average, 0.0);

  const std::vector<std::string> keys = {"fast",       "fastest",  "safeLow",    "average",
                                         "block_time", "blockNum", "speed",      "safeLowWait",
                                         "avgWait",    "fastWait", "fastestWait"};
  std::vector<std::string> written;
  // An ordered_json keeps the order of insertion, where the plain json type would sort the keys by
  // name. Keys absent from the input, such as "speed", are written as well.
  const nlohmann::ordered_json json = station.toJson();
  for (const auto& item : json.items()) written.push_back(item.key());
  EXPECT_EQ(written, keys);
}

TEST(FeeOptionsTest, TheOracleGivesFourOptionsWithNormalChosen) {
  EthGasStation station;
  // The oracle counts in tenths of a GWEI and in minutes: 100 becomes 10 GWEI, and a wait of 10
  // becomes 600 seconds.
  station.safeLow = 100;
  station.average = 200;
  station.fast = 300;
  station.fastest = 400;
  station.safeLowWait = 10;
  station.avgWait = 1.5;
  // 0.51 minutes are 30.6 seconds, and the expected 30 shows that the fraction is cut off, not
  // rounded to 31.
  station.fastWait = 0.51;
  station.fastestWait = 0.5;
  const FeeOptions fees = feeOptionsOf(station);
  ASSERT_EQ(fees.options.size(), 4u);
  EXPECT_EQ(fees.selected, 1u);
  EXPECT_EQ(fees.options[0], FeeEstimateInfo("wallet_send_fee_low", 10, 10 / 1e9, 600));
  EXPECT_EQ(fees.options[1], FeeEstimateInfo("wallet_send_fee_normal", 20, 20 / 1e9, 90));
  EXPECT_EQ(fees.options[2], FeeEstimateInfo("wallet_send_fee_high", 30, 30 / 1e9, 30));
  EXPECT_EQ(fees.options[3], FeeEstimateInfo("wallet_send_fee_highest", 40, 40 / 1e9, 30));
  // Pins the stored form: the key names and their order, the price as a floating-point 20.0 and
  // the time as an integer.
  EXPECT_EQ(fees.options[1].toJson().dump(),
            R"({"fee_label":"wallet_send_fee_normal","fee_unit_value":20.0,)"
            R"("fee_value":2e-08,"est_time":90})");

  // 20,000,000,000 wei are 20 GWEI. A bare price says nothing about waiting, so the time is a
  // fixed 300 seconds.
  const FeeEstimateInfo node = feeOptionOfGasPrice(chain::BigInt("20000000000"));
  EXPECT_EQ(node, FeeEstimateInfo("wallet_send_fee_normal", 20, 2e-8, 300));
}

// Every digit of the fee: the summary shows the same figure, and a small
// Ethereum fee rounded to a few places would read as nothing.
TEST(FeeOptionsTest, TheFeeRowShowsTheExactFeeUnitAndClock) {
  testing::useEnglish();
  // The fee is price times gas limit: 100 GHUG times 49,000 is 4,900,000 GHUG, or 0.0049 ZOR.
  // Without a gas limit the amounts are 0, a negative price turns them into dashes but keeps label
  // and clock, and without a fee everything is a dash.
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
    // The guard keeps the dereferences below valid and leaves out the negative price, which has no
    // figure. What is compared is the text before the first blank, without the coin's symbol.
    if (c.fee && c.gasLimit && c.fee->feeValue >= 0) {
      // The figure the summary is made from.
      EXPECT_EQ(display.fee.section(QLatin1Char(' '), 0, 0),
                frame::DecimalPattern::exactUnits(*c.fee->feeUnits(*c.gasLimit), 18));
    }
  }
}

}  // namespace
}  // namespace zw::sheets
