/*
 * Checks the six-item list and the JSON form of an Ethereum transaction, using a token call with
 * data and variants of it. Unlike the chain transaction there is no sender, type or node list.
 */
#include "chain_client/eth/core/eth_transaction.h"

#include <gtest/gtest.h>

#include "chain_client/test_vectors.h"
#include "chain_client/utils/rlp.h"

namespace zw::chain {
namespace {

EthTransaction tokenCall() {
  return EthTransaction{
      .nonce = 5,
      .gasPrice = BigInt("30000000000"),
      .gasLimit = 29000,
      .to = "0x3535353535353535353535353535353535353535",
      .value = 0,
      .data = h("a9059cbb"),
  };
}

TEST(EthTransaction, SixItems) {
  const RlpItem::List items = tokenCall().parameters();
  // Numbers use as few whole bytes as possible: 30,000,000,000 is 6fc23ac00, nine digits, so a
  // zero digit goes in front. Value 0 becomes an empty string.
  const RlpItem::List expected{
      Bytes{0x05}, h("06fc23ac00"), h("7148"), Bytes(20, 0x35), Bytes{}, h("a9059cbb"),
  };
  EXPECT_EQ(items, expected);

  EthTransaction plain = tokenCall();
  plain.data.reset();
  EXPECT_EQ(plain.parameters()[5], RlpItem(Bytes{}));
}

TEST(EthTransaction, Json) {
  EXPECT_EQ(
      tokenCall().toJson().dump(),
      R"({"nonce":"0x5","gasPrice":"0x6fc23ac00","gasLimit":"0x7148",)"
      R"("to":"0x3535353535353535353535353535353535353535","value":"0x0","data":"0xa9059cbb"})");
  EthTransaction plain = tokenCall();
  plain.data.reset();
  // Absent data reads "0x0" here, although its RLP item is empty.
  EXPECT_EQ(plain.toJson()["data"], "0x0");
}

TEST(EthTransaction, AddressPrefixIsOptional) {
  EthTransaction bare = tokenCall();
  bare.to = "3535353535353535353535353535353535353535";
  EXPECT_EQ(bare.parameters(), tokenCall().parameters());
  EXPECT_EQ(bare.toJson(), tokenCall().toJson());

  bare.to = "0x35353535353535353535353535353535353535zz";
  // Assigning the bad address goes unnoticed; the error comes when parameters() reads it.
  EXPECT_THROW(bare.parameters(), FormatError);
}

}  // namespace
}  // namespace zw::chain
