/*
 * Checks how a chain transaction turns into the ten-item list that gets RLP-encoded and into its
 * JSON form. The tests start from the shared coinTransfer() fixture, change a field or two on
 * their own copy, and compare the results of parameters() and toJson() with literals. Item
 * positions are fixed, so indexes such as 6, 7 and 8 below mean data, type and warrant nodes.
 */
#include "chain_client/core/zor_transaction.h"

#include <gtest/gtest.h>

#include "chain_client/test_vectors.h"
#include "chain_client/utils/rlp.h"

namespace zw::chain {
namespace {

TEST(ZorTransaction, CoinTransferItems) {
  const RlpItem::List items = coinTransfer().parameters();
  ASSERT_EQ(items.size(), 10u);
  const RlpItem::List expected{
      h("0123456789abcdef0123"),
      Bytes{},  // nonce 0
      h("3b9aca00"),
      h("5208"),
      h("fedcba9876543210fedc"),
      h("0f4240"),
      Bytes{},  // no data
      Bytes{},  // type 0
      RlpItem(RlpItem::List{h("00112233445566778899")}),
      Bytes{},  // extra
  };
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i], expected[i]) << "item " << i + 1 << ": " << items[i].textForm();
  }
  // f2 is 0xc0 + 50: the items take 50 bytes once encoded. The warrant nodes form a nested list,
  // cb (0xc0 + 11), holding one 10-byte string behind its 8a prefix.
  EXPECT_EQ(hex::encode(encodeRlp(items)),
            "f28a0123456789abcdef012380843b9aca008252088afedcba9876543210fedc830f42408080"
            "cb8a0011223344556677889980");
}

TEST(ZorTransaction, CoinTransferJson) {
  EXPECT_EQ(coinTransfer().toJson().dump(),
            R"({"from":"0x0123456789abcdef0123","nonce":"0x0","gasPrice":"0x3b9aca00",)"
            R"("gasLimit":"0x5208","to":"0xfedcba9876543210fedc","value":"0xf4240","data":"0x0",)"
            R"("type":"0x0","warrantNodes":["0x00112233445566778899"],"extra":"0x0"})");
}

TEST(ZorTransaction, TypeAndDataForms) {
  struct Case {
    uint64_t type;
    std::optional<Bytes> data;
    Bytes typeItem;
    std::string typeJson;
    std::string dataJson;
  };
  // Absent data and present but empty data give the same empty RLP item, yet JSON keeps them apart
  // as "0x0" and "0x". Type 128 is the single byte 80, which RLP must still prefix.
  const Case cases[] = {
      {1, h("a9059cbb"), {0x01}, "0x1", "0xa9059cbb"},
      {2, Bytes{}, {0x02}, "0x2", "0x"},
      {128, std::nullopt, {0x80}, "0x80", "0x0"},
      {0x1234567890, std::nullopt, h("1234567890"), "0x1234567890", "0x0"},
  };
  for (const auto& c : cases) {
    ZorTransaction tx = coinTransfer();
    tx.type = c.type;
    tx.data = c.data;
    const RlpItem::List items = tx.parameters();
    EXPECT_EQ(items[7], RlpItem(c.typeItem)) << c.type;
    EXPECT_EQ(items[6], RlpItem(c.data.value_or(Bytes{}))) << c.type;
    const nlohmann::ordered_json json = tx.toJson();
    EXPECT_EQ(json["type"], c.typeJson);
    EXPECT_EQ(json["data"], c.dataJson);
  }
}

TEST(ZorTransaction, AddressPrefixIsOptional) {
  ZorTransaction bare = coinTransfer();
  bare.from = "0123456789abcdef0123";
  bare.to = "fedcba9876543210fedc";
  // Each transaction mixes both spellings in the opposite order, so the prefix has to be handled
  // per node.
  bare.warrantNodes = {"00112233445566778899", "0xaabbccddeeff00112233"};
  ZorTransaction prefixed = coinTransfer();
  prefixed.warrantNodes = {"0x00112233445566778899", "aabbccddeeff00112233"};
  EXPECT_EQ(encodeRlp(bare.parameters()), encodeRlp(prefixed.parameters()));
  EXPECT_EQ(bare.toJson(), prefixed.toJson());
  EXPECT_EQ(bare.toJson()["warrantNodes"][1], "0xaabbccddeeff00112233");
  EXPECT_EQ(bare.toJson()["from"], "0x0123456789abcdef0123");
}

TEST(ZorTransaction, NoWarrantNodesIsAnEmptyList) {
  ZorTransaction tx = coinTransfer();
  tx.warrantNodes.clear();
  // An empty list encodes as c0 while an empty string encodes as 80, so this item must stay a
  // list.
  EXPECT_EQ(tx.parameters()[8], RlpItem(RlpItem::List{}));
  EXPECT_EQ(tx.toJson()["warrantNodes"], nlohmann::ordered_json::array());
}

TEST(ZorTransaction, NonHexAddressIsRefused) {
  // The unary plus turns each lambda into a plain function pointer, which gives the braced list
  // one element type. An upper-case 0X is refused as a prefix.
  for (auto breakIt :
       {+[](ZorTransaction& t) { t.from = "0xzz"; }, +[](ZorTransaction& t) { t.to = "0X0123"; },
        +[](ZorTransaction& t) { t.warrantNodes = {"node-1"}; }}) {
    ZorTransaction tx = coinTransfer();
    breakIt(tx);
    try {
      tx.parameters();
      ADD_FAILURE() << "accepted " << tx.toJson().dump();
    } catch (const FormatError& e) {
      EXPECT_STREQ(e.what(), "It is not hex decimal.");
    }
  }
}

}  // namespace
}  // namespace zw::chain
