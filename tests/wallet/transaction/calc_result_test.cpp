/*
 * Checks the JSON form of a gas calculation and how it is joined with a coin, a recipient and a
 * gas price into a send request. The second test runs a table of cases through
 * SendRequest::fromCalculation and compares the fields of each result, so a case states only its
 * inputs and the destination it expects.
 */
#include "wallet/transaction/calc_result.h"

#include <gtest/gtest.h>

#include "wallet/transaction/send_request.h"

namespace zw::wallet {
namespace {

TEST(CalcResultTest, JsonKeepsKeyOrderAndWritesNumbersAsDecimalText) {
  CalcResult coin(0, 49000, chain::BigInt("1500000000000000000"), std::nullopt);
  EXPECT_EQ(coin.toJson().dump(),
            R"({"txType":0,"gasLimit":"49000","value":"1500000000000000000","data":""})");

  // The bytes 0a ff 00 are written as "0aff00": lower-case hex with zeros kept and no 0x in front.
  // The coin case shows that missing data becomes an empty string, not null.
  CalcResult token(1, 120345, 0, chain::Bytes{0x0a, 0xff, 0x00});
  EXPECT_EQ(token.toJson().dump(), R"({"txType":1,"gasLimit":"120345","value":"0","data":"0aff00"})");
}

// The pairings the send sheet relies on: a calculation with call data goes
// to the coin's contract, one without to the recipient.
TEST(SendRequestTest, FromCalculationPairsTheCalculationWithTheCoinAndRecipient) {
  data::CoinServiceInfo token;
  token.currencyId = "000000000105";
  token.contract = "000000000000000c0de2";
  data::CoinServiceInfo coin;
  coin.currencyId = "000000000001";
  coin.contract = "null";
  const std::string recipient = "0x0000000000000b0b0001";
  const chain::BigInt gasPrice("100000000000");
  struct Case {
    const char* name;
    data::CoinServiceInfo coin;
    CalcResult calc;
    std::string destination;
  };
  const Case cases[] = {
      {"coin", coin, CalcResult(0, 49000, chain::BigInt(7), std::nullopt), recipient},
      {"token call", token, CalcResult(1, 120345, 0, chain::Bytes{0x0a, 0xff}),
       "0x000000000000000c0de2"},
      {"contract kept with its 0x",
       [&] {
         // This contract already has its 0x, so the expected destination shows that the prefix is
         // not added a second time.
         data::CoinServiceInfo prefixed = token;
         prefixed.contract = "0x000000000000000c0de2";
         return prefixed;
       }(),
       CalcResult(1, 120345, 0, chain::Bytes{0x0a}), "0x000000000000000c0de2"},
      {"empty call data is no call", token, CalcResult(0, 29000, 5, chain::Bytes{}), recipient},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SendRequest request = SendRequest::fromCalculation(c.coin, c.calc, recipient, gasPrice);
    EXPECT_EQ(request.coin.currencyId, c.coin.currencyId);
    // Missing call data must reach the request as empty bytes.
    EXPECT_EQ(request.data, c.calc.data.value_or(chain::Bytes{}));
    EXPECT_EQ(request.gasLimit, c.calc.gasLimit);
    EXPECT_EQ(request.gasPrice, gasPrice);
    EXPECT_EQ(request.recipient, recipient);
    EXPECT_EQ(request.destination, c.destination);
    EXPECT_EQ(request.txType, c.calc.txType);
    EXPECT_EQ(request.value, c.calc.value);
  }
}

}  // namespace
}  // namespace zw::wallet
