#include "wallet/transaction/calc_result.h"

#include <gtest/gtest.h>

namespace zw::wallet {
namespace {

TEST(CalcResultTest, JsonKeepsKeyOrderAndWritesNumbersAsDecimalText) {
  CalcResult coin(0, 49000, chain::BigInt("1500000000000000000"), std::nullopt);
  EXPECT_EQ(coin.toJson().dump(),
            R"({"txType":0,"gasLimit":"49000","value":"1500000000000000000","data":""})");

  CalcResult token(1, 120345, 0, chain::Bytes{0x0a, 0xff, 0x00});
  EXPECT_EQ(token.toJson().dump(), R"({"txType":1,"gasLimit":"120345","value":"0","data":"0aff00"})");
}

}  // namespace
}  // namespace zw::wallet
