#include "wallet/partner/delegated_transactions.h"

#include <gtest/gtest.h>

#include "chain_client/utils/rlp.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_gas.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "wallet/partner/partner_address.h"
#include "wallet/partner/partner_error.h"
#include "wallet_test_support.h"

namespace zw::wallet {
namespace {

using chain::BigInt;
using chain::Bytes;

constexpr const char* kFrom = "0x0000000000000000a11c";
constexpr const char* kRecipient0x = "0x0000000000000b0b0001";

Bytes transferBody(const Bytes& recipient, const Bytes& amount) {
  return chain::encodeRlp({recipient, Bytes{}, amount});
}

PartnerError::Kind kindOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const PartnerError& error) {
    return error.kind();
  }
  ADD_FAILURE() << "no PartnerError";
  return PartnerError::Kind::Declined;
}

TEST(DelegatedTransactionsTest, CoinTransferReadsRecipientAndBigEndianAmount) {
  const ZorSigningMaterials materials{1, 0, "0x00000000000000000e0d", 7};
  // 0x0de0b6b3a7640000 = 10^18: big-endian, as every number of the chain's RLP.
  const auto tx =
      DelegatedTransactions::coinTransfer(kFrom, materials,
                                          transferBody(chain::hex::decode("0000000000000b0b0001"),
                                                       chain::hex::decode("0de0b6b3a7640000")));
  EXPECT_EQ(tx.to, kRecipient0x);
  EXPECT_EQ(tx.value, BigInt("1000000000000000000"));
  EXPECT_EQ(tx.nonce, 7);
  EXPECT_EQ(tx.gasLimit, 49000);
  EXPECT_EQ(tx.gasPrice, BigInt("100000000000"));
  EXPECT_EQ(tx.type, 128u);
  EXPECT_FALSE(tx.data.has_value());
  EXPECT_EQ(tx.warrantNodes, std::vector<std::string>{"0x00000000000000000e0d"});
}

TEST(DelegatedTransactionsTest, UnreadableBodiesAreRefusedBeforeSigning) {
  const struct {
    const char* name;
    Bytes body;
  } cases[] = {
      {"empty", {}},
      {"not rlp", {0xb9, 0xff}},
      {"two items", chain::encodeRlp({Bytes{1}, Bytes{2}})},
      {"nested amount", chain::encodeRlp({Bytes{1}, Bytes{}, chain::RlpItem::List{Bytes{1}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kindOf([&] { DelegatedTransactions::coinTransfer(kFrom, {}, c.body); }),
              PartnerError::Kind::OrderUnreadable);
  }
  EXPECT_EQ(kindOf([&] {
              DelegatedTransactions::tokenCall(kFrom, {}, "0xc0de", chain::encodeRlp({Bytes{9}}));
            }),
            PartnerError::Kind::OrderUnreadable);
}

TEST(DelegatedTransactionsTest, TokenCallCarriesPayloadAndItsGas) {
  const chain::Ztk20Struct payload(chain::Ztk20Transfer(std::string(kRecipient0x), BigInt(1500)));
  const Bytes body = payload.encodeParameters();
  const auto tx =
      DelegatedTransactions::tokenCall(kFrom, {2, 3, "0x01", 9}, "0x000000000000000c0de2", body);
  EXPECT_EQ(tx.to, "0x000000000000000c0de2");
  EXPECT_EQ(tx.value, 0);
  EXPECT_EQ(tx.type, 1u);
  EXPECT_EQ(tx.data, body);
  EXPECT_EQ(tx.gasLimit, chain::calcZtkNeedGas(payload));

  const SigningItem item = DelegatedTransactions::describe(tx);
  EXPECT_EQ(item.method, "TRANSFER");
  EXPECT_EQ(item.recipient, kRecipient0x);
  EXPECT_EQ(item.amount, BigInt(1500));
}

// The delegated signature writes a recovery id of 0 as the byte 00; the
// ordinary send writes it as the empty string 80. Both over the same
// signature.
TEST(DelegatedTransactionsTest, RecoveryIdZeroIsTheByte00HereAnd80InTheOrdinarySend) {
  const chain::ECKeyPair keyPair(testing::testPrivateKey(3));
  ZorSigningMaterials materials{1, 0, "0x00000000000000000e0d", 0};
  bool sawZero = false;
  bool sawOther = false;
  for (int nonce = 0; nonce < 64 && !(sawZero && sawOther); ++nonce) {
    materials.nonce = nonce;
    const auto tx = DelegatedTransactions::coinTransfer(
        kFrom, materials, transferBody(chain::hex::decode("0000000000000b0b0001"), Bytes{5}));
    const Bytes delegated = DelegatedTransactions::sign(tx, materials, keyPair);
    const Bytes ordinary = TransactionAssembler::signZor(tx, materials, keyPair);
    const auto items = chain::decodeRlp(delegated).list();
    ASSERT_EQ(items.size(), 13u);
    const auto ordinaryItems = chain::decodeRlp(ordinary).list();
    EXPECT_EQ(items[11], ordinaryItems[11]);
    EXPECT_EQ(items[12], ordinaryItems[12]);
    // The v item follows the outer list header and the ten fields.
    const Bytes ten = chain::encodeSerialize(chain::encodeRlpItems(tx.parameters()));
    auto vByteAt = [&](const Bytes& raw) {
      const std::size_t outer = raw[0] <= 0xf7 ? 1 : 1 + (raw[0] - 0xf7);
      return raw.at(outer + ten.size());
    };
    const uint8_t delegatedV = vByteAt(delegated);
    if (delegatedV == 0x00) {
      sawZero = true;
      EXPECT_EQ(vByteAt(ordinary), 0x80);
    } else {
      sawOther = true;
      EXPECT_EQ(vByteAt(ordinary), delegatedV);
      EXPECT_LT(delegatedV, 4);
    }
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOther);
}

TEST(PartnerAddressTest, HttpsOnlyPlainHostsAndLoopbackHttpUnderTheSwitch) {
  const struct {
    const char* url;
    bool loopbackSwitch;
    const char* origin;  // nullptr: refused
  } cases[] = {
      {"https://partner.example/auth?x=1", false, "https://partner.example:443"},
      {"https://partner.example:8443/a", false, "https://partner.example:8443"},
      {"http://partner.example/auth", false, nullptr},
      {"http://partner.example/auth", true, nullptr},
      {"http://127.0.0.1:4000/auth", false, nullptr},
      {"http://127.0.0.1:4000/auth", true, "http://127.0.0.1:4000"},
      {"ftp://partner.example/x", true, nullptr},
      {"", true, nullptr},
      {"partner.example/auth", false, nullptr},
      // The origin is shown to the person as who asks: a right-to-left
      // override would turn "lpmaxe.com" around, a look-alike letter would
      // pass for another; names in other letters come in their ASCII form.
      {"https://evil\xe2\x80\xaelpmaxe.com/auth", false, nullptr},
      {"https://p\xc3\xa4rtner.example/auth", false, nullptr},
      {"https://xn--prtner-fua.example/auth", false, "https://xn--prtner-fua.example:443"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const PartnerAddressPolicy policy{c.loopbackSwitch};
    if (c.origin) {
      EXPECT_EQ(policy.origin(c.url), c.origin);
    } else {
      EXPECT_EQ(kindOf([&] { policy.origin(c.url); }), PartnerError::Kind::AddressRefused);
    }
  }
  const PartnerAddressPolicy policy;
  EXPECT_NO_THROW(policy.requireOn(std::nullopt, "https://a.example:443"));
  EXPECT_NO_THROW(policy.requireOn(std::string(), "https://a.example:443"));
  EXPECT_NO_THROW(policy.requireOn("https://a.example/cb", "https://a.example:443"));
  EXPECT_EQ(kindOf([&] { policy.requireOn("https://b.example/cb", "https://a.example:443"); }),
            PartnerError::Kind::AddressRefused);
  EXPECT_EQ(kindOf([&] { policy.requireOn("https://a.example:444/cb", "https://a.example:443"); }),
            PartnerError::Kind::AddressRefused);
}

TEST(PartnerAddressTest, ReplacePathKeepsQueryAndFragment) {
  const std::pair<const char*, const char*> cases[] = {
      {"https://p.example/v1/submit?k=1#f", "https://p.example/api/v1/zor/json-rpc?k=1#f"},
      {"https://p.example:8443", "https://p.example:8443/api/v1/zor/json-rpc"},
      {"https://p.example?k=2", "https://p.example/api/v1/zor/json-rpc?k=2"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(replacePath(in, "/api/v1/zor/json-rpc"), out);
}

TEST(PartnerTextTest, CutsLongTextAndBlanksControls) {
  EXPECT_EQ(partnerText("refused\nnow"), "refused now");
  EXPECT_EQ(partnerText(std::string(250, 'x')), std::string(200, 'x') + "\u2026");
  const std::string korean = "\xea\xb1\xb0\xeb\xb6\x80";  // two syllables, six bytes
  EXPECT_EQ(partnerText(korean, 1), "\xea\xb1\xb0\u2026");
  EXPECT_EQ(partnerText(korean, 2), korean);
}

}  // namespace
}  // namespace zw::wallet
