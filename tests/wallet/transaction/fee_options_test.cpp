/*
 * Checks how gas oracle figures are read, written and turned into the fee options a user picks
 * from. Parsing must be forgiving, because a bad field becomes zero rather than an error. The
 * options then follow from the parsed figures alone, while a price without an oracle gives a
 * single option.
 */
#include "wallet/transaction/fee_options.h"

#include <gtest/gtest.h>

namespace zw::wallet {
namespace {

TEST(FeeOptionsTest, OracleValuesThatAreMissingOrNotNumbersCountAsZero) {
  // Numbers written as text are accepted, so "35.5" reads as 35.5, but "12.5" gives 0 for
  // blockNum, which is a whole number.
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
  EXPECT_EQ(station.blockNum, 0);
  EXPECT_EQ(station.avgWait, 1.5);
  EXPECT_EQ(station.fastWait, 0.0);
  // An array instead of an object must also read as zeros, not throw.
  EXPECT_EQ(EthGasStation::fromJson(nlohmann::json::array()).average, 0.0);

  const std::vector<std::string> keys = {"fast",       "fastest",  "safeLow",    "average",
                                         "block_time", "blockNum", "speed",      "safeLowWait",
                                         "avgWait",    "fastWait", "fastestWait"};
  std::vector<std::string> written;
  const nlohmann::ordered_json json = station.toJson();
  for (const auto& item : json.items()) written.push_back(item.key());
  EXPECT_EQ(written, keys);
}

TEST(FeeOptionsTest, TheOracleGivesFourOptionsWithNormalChosen) {
  EthGasStation station;
  station.safeLow = 100;
  station.average = 200;
  station.fast = 300;
  station.fastest = 400;
  station.safeLowWait = 10;
  station.avgWait = 1.5;
  station.fastWait = 0.51;
  station.fastestWait = 0.5;
  const FeeOptions fees = feeOptionsOf(station);
  ASSERT_EQ(fees.options.size(), 4u);
  EXPECT_EQ(fees.selected, 1u);
  // Oracle prices are in tenths of a gwei and waits in minutes: 100 becomes 10 gwei, or 10 / 1e9
  // ether, and 10 minutes becomes 600 seconds.
  EXPECT_EQ(fees.options[0], FeeEstimateInfo("wallet_send_fee_low", 10, 10 / 1e9, 600));
  EXPECT_EQ(fees.options[1], FeeEstimateInfo("wallet_send_fee_normal", 20, 20 / 1e9, 90));
  // 0.51 minutes is 30.6 seconds; the expected 30 shows that the fraction is dropped, not rounded.
  EXPECT_EQ(fees.options[2], FeeEstimateInfo("wallet_send_fee_high", 30, 30 / 1e9, 30));
  EXPECT_EQ(fees.options[3], FeeEstimateInfo("wallet_send_fee_highest", 40, 40 / 1e9, 30));
  EXPECT_EQ(fees.options[1].toJson().dump(),
            R"({"fee_label":"wallet_send_fee_normal","fee_unit_value":20.0,)"
            R"("fee_value":2e-08,"est_time":90})");

  // The price here is in wei: 20000000000 is 20 gwei. With no wait to go by, the time is a fixed
  // 300 seconds.
  const FeeEstimateInfo node = feeOptionOfGasPrice(chain::BigInt("20000000000"));
  EXPECT_EQ(node, FeeEstimateInfo("wallet_send_fee_normal", 20, 2e-8, 300));
}

}  // namespace
}  // namespace zw::wallet
