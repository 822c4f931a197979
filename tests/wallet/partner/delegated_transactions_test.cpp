/*
 * Checks, without a network, how the wallet turns a partner's RLP body into a transaction, shows
 * it and signs it, and how it treats a partner's addresses and text. A body goes through
 * coinTransfer or tokenCall, which refuse a bad one by throwing; a token call then goes to
 * describe for the person's view, and a coin transfer to sign. Most tests walk a table of cases
 * and name the failing one with SCOPED_TRACE. The tests share constants and builders but no
 * changing state, so they can run in any order.
 */
#include "wallet/partner/delegated_transactions.h"

#include <gtest/gtest.h>

#include <string_view>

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

// Addresses here are "0x" and 20 hex digits, which is 10 bytes; the 20-byte form other chains use
// appears below as a case to refuse.
constexpr const char* kFrom = "0x0000000000000000a11c";
constexpr const char* kRecipient0x = "0x0000000000000b0b0001";

// Builds the coin body [recipient, empty, amount]. Both values are raw bytes rather than a checked
// address and number, so a case can pass an empty or 9-byte recipient.
Bytes transferBody(const Bytes& recipient, const Bytes& amount) {
  return chain::encodeRlp({recipient, Bytes{}, amount});
}

// Gives the kind of the PartnerError that run throws. Any other exception passes through and fails
// the test by itself.
PartnerError::Kind kindOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const PartnerError& error) {
    return error.kind();
  }
  // ADD_FAILURE records the failure and carries on, where FAIL would need a function returning
  // void. The Declined returned next is a filler: the callers expect other kinds, so their
  // comparison fails as well.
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
  // Gas limit and price are not in the materials, which give just the chain and fork numbers, the
  // node and the nonce. Together they make a fee of 49000 * 10^11 = 4.9 * 10^15 of the smallest
  // unit.
  EXPECT_EQ(tx.gasLimit, 49000);
  EXPECT_EQ(tx.gasPrice, BigInt("100000000000"));
  EXPECT_EQ(tx.type, 128u);
  EXPECT_FALSE(tx.data.has_value());
  EXPECT_EQ(tx.warrantNodes, std::vector<std::string>{"0x00000000000000000e0d"});
}

// Two 10-byte accounts, and a token contract.
const Bytes kA = chain::hex::decode("0000000000000b0b0001");
const Bytes kB = chain::hex::decode("0000000000000e5e0002");
constexpr const char* kContract = "0x000000000000000c0de2";

Bytes text(std::string_view letters) { return Bytes(letters.begin(), letters.end()); }

// A token payload written out item by item: [standard, code, [parameters...]].
Bytes ztk(uint8_t standard, uint8_t code, chain::RlpItem::List parameters) {
  // The braces matter: Bytes{code} is one byte holding the code, while parentheses would make that
  // many zero bytes. Code 0 therefore goes out as the byte 00, not as an empty string.
  return chain::encodeRlp({Bytes{standard}, Bytes{code}, std::move(parameters)});
}

// Bodies the wallet cannot read, and bodies it could sign only with more in
// them than the person is shown, or for no 10-byte account: each is refused
// before anything is signed, as an order the wallet cannot read.
TEST(DelegatedTransactionsTest, UnreadableBodiesAreRefusedBeforeSigning) {
  const Bytes transfer = ztk(0x14, 0x01, {kA, Bytes{1}});
  // Drops the first byte of A, which is zero. Read as a number the address is unchanged, so a
  // refusal has to come from its length.
  const Bytes nineBytes(kA.begin() + 1, kA.end());
  // The extra byte lies past the length the outer list declares. A decoder that stops at the end
  // of the first item would not notice it.
  Bytes trailing = transfer;
  trailing.push_back(0x01);
  // Ztk51Poll: NNSSANNANNNNN, its second address of 9 bytes.
  chain::RlpItem::List poll{Bytes{1},  Bytes{2}, text("q"), text("d"), kA,       Bytes{3}, Bytes{4},
                            nineBytes, Bytes{5}, Bytes{6},  Bytes{7},  Bytes{8}, Bytes{9}};
  // token chooses between tokenCall and coinTransfer. In "not rlp", b9 announces a string whose
  // length takes two bytes, but one byte follows. Several token cases are a sound call with a
  // single thing changed, so that each points at one check.
  const struct {
    const char* name;
    bool token;
    Bytes body;
  } cases[] = {
      {"empty", false, {}},
      {"not rlp", false, {0xb9, 0xff}},
      {"two items", false, chain::encodeRlp({Bytes{1}, Bytes{2}})},
      {"nested amount", false,
       chain::encodeRlp({Bytes{1}, Bytes{}, chain::RlpItem::List{Bytes{1}}})},
      {"coin to an empty recipient", false, transferBody({}, Bytes{1})},
      {"coin to a 9-byte recipient", false, transferBody(nineBytes, Bytes{1})},
      {"coin to a 20-byte recipient", false, transferBody(Bytes(20, 0x11), Bytes{1})},
      {"token payload that does not decode", true, chain::encodeRlp({Bytes{9}})},
      // TRANSFER reads two parameters: B and 10^24 would be signed unseen.
      {"a parameter beyond the method's", true,
       ztk(0x14, 0x01, {kA, Bytes{1}, kB, chain::hex::decode("d3c21bcecceda1000000")})},
      {"an item after the parameter list", true,
       chain::encodeRlp({Bytes{0x14}, Bytes{0x01}, chain::RlpItem::List{kA, Bytes{1}}, kB})},
      {"bytes after the payload", true, trailing},
      {"an amount with a leading zero byte", true, ztk(0x14, 0x01, {kA, Bytes{0x00, 0x01}})},
      // VOTE_IN_POLL: shown as "false", signed as 02.
      {"a yes/no that is neither 01 nor empty", true, ztk(0x33, 0x01, {Bytes{1}, Bytes{2}})},
      // Lists of nothing: no gas, and nothing to sign.
      {"CREATE_POLL of no poll", true, ztk(0x33, 0x00, {})},
      {"ADD_POLL_CREATORS of none", true, ztk(0x32, 0x01, {})},
      // CREATE_ITEM: an Item30 has six fields.
      {"a record field beyond its type's", true,
       ztk(0x1e, 0x01,
           {chain::RlpItem::List{text("a"), text("b"), Bytes{7}, text("c"), text("d"), text("e"),
                                 kB}})},
      {"an empty address parameter", true, ztk(0x14, 0x01, {Bytes{}, Bytes{1}})},
      {"a 9-byte address parameter", true, ztk(0x14, 0x01, {nineBytes, Bytes{1}})},
      {"a 20-byte address parameter", true, ztk(0x14, 0x03, {Bytes(20, 0x11), Bytes{1}})},
      {"a 9-byte address in a record", true, ztk(0x33, 0x00, {poll})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kindOf([&] {
                if (c.token) {
                  // The empty materials are not what causes the refusal: the next test passes the
                  // same ones, with the same sender and contract, and succeeds.
                  DelegatedTransactions::tokenCall(kFrom, {}, kContract, c.body);
                } else {
                  DelegatedTransactions::coinTransfer(kFrom, {}, c.body);
                }
              }),
              PartnerError::Kind::OrderUnreadable);
  }
}

// Calls as the wallet's own encoder writes them are signed, every parameter
// and record shown: zero amounts, code 0, no parameters, records.
TEST(DelegatedTransactionsTest, WellFormedTokenCallsAreShownWhole) {
  // The expected strings fix the display format: numbers in decimal (05dc is 1500), an empty
  // number as 0, texts quoted, records in parentheses. Inside a text, quotes and backslashes get a
  // backslash, so a text cannot close its own field. The method name depends on standard and code
  // together: code 02 is TRANSFER_FROM under 0x14 but TRANSFER under 0x1e.
  const struct {
    const char* name;
    Bytes body;
    const char* method;
    std::vector<std::string> parameters;
  } cases[] = {
      {"TRANSFER_FROM",
       ztk(0x14, 0x02, {kA, kB, Bytes{0x05, 0xdc}}),
       "TRANSFER_FROM",
       {"0x0000000000000b0b0001", "0x0000000000000e5e0002", "1500"}},
      {"CREATE: code 0, a zero amount",
       ztk(0x14, 0x00, {text("Tok"), text("TK"), Bytes{}, kA}),
       "CREATE",
       {R"("Tok")", R"("TK")", "0", "0x0000000000000b0b0001"}},
      {"an item's TRANSFER: its number is no amount",
       ztk(0x1e, 0x02, {kA, Bytes{5}}),
       "TRANSFER",
       {"0x0000000000000b0b0001", "5"}},
      {"a coupon's TRANSFER",
       ztk(0x28, 0x02, {kA, Bytes{7}}),
       "TRANSFER",
       {"0x0000000000000b0b0001", "7"}},
      {"PAUSE: no parameters", ztk(0x14, 0x07, {}), "PAUSE", {}},
      {"VOTE_IN_POLL", ztk(0x33, 0x01, {Bytes{4}, Bytes{1}}), "VOTE_IN_POLL", {"4", "true"}},
      {"CREATE_ITEM: two records",
       ztk(0x1e, 0x01,
           {chain::RlpItem::List{text("a"), text("b"), Bytes{7}, text("c"), text("d"), text("e")},
            chain::RlpItem::List{text("f"), text("g"), Bytes{}, text("h"), text("i"), text("j")}}),
       "CREATE_ITEM",
       {R"(("a", "b", 7, "c", "d", "e"))", R"(("f", "g", 0, "h", "i", "j"))"}},
      // A text that reads like the end of one record and the start of
      // another stays one quoted field.
      {"CREATE_ITEM: a text with separators and quotes",
       ztk(0x1e, 0x01,
           {chain::RlpItem::List{text("a"), text(R"(b", 7), ("\)"), Bytes{}, text("c"), text("d"),
                                 text("e")}}),
       "CREATE_ITEM",
       {R"(("a", "b\", 7), (\"\\", 0, "c", "d", "e"))"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tx = DelegatedTransactions::tokenCall(kFrom, {}, kContract, c.body);
    // The partner's bytes are carried unchanged, so what is signed is exactly the body that was
    // decoded for display.
    EXPECT_EQ(tx.data, c.body);
    const SigningItem item = DelegatedTransactions::describe(tx);
    EXPECT_EQ(item.method, c.method);
    EXPECT_EQ(item.parameters, c.parameters);
    // Numbers stay among the parameters here, even the 1500 of TRANSFER_FROM. The amount field is
    // filled for the 0x14 TRANSFER in the next test.
    EXPECT_EQ(item.amount, std::nullopt) << "no amount moves";
  }
}

TEST(DelegatedTransactionsTest, TokenCallCarriesPayloadAndItsGas) {
  const chain::Ztk20Struct payload(chain::Ztk20Transfer(std::string(kRecipient0x), BigInt(1500)));
  const Bytes body = payload.encodeParameters();
  const auto tx =
      DelegatedTransactions::tokenCall(kFrom, {2, 3, "0x01", 9}, "0x000000000000000c0de2", body);
  // A token call is addressed to the contract and moves no coin. The account that receives the
  // tokens is inside the payload, and describe must take it from there.
  EXPECT_EQ(tx.to, "0x000000000000000c0de2");
  EXPECT_EQ(tx.value, 0);
  EXPECT_EQ(tx.type, 1u);
  EXPECT_EQ(tx.data, body);
  // The gas is reckoned from the decoded body, and must match what the library reckons for the
  // struct the body was made from.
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
  // The recovery id cannot be chosen, it falls out of the signature. Changing the nonce changes
  // the signed hash, so the loop tries nonces until it has met both a zero and a nonzero id, with
  // 64 as the bound.
  for (int nonce = 0; nonce < 64 && !(sawZero && sawOther); ++nonce) {
    materials.nonce = nonce;
    const auto tx = DelegatedTransactions::coinTransfer(
        kFrom, materials, transferBody(chain::hex::decode("0000000000000b0b0001"), Bytes{5}));
    const Bytes delegated = DelegatedTransactions::sign(tx, materials, keyPair);
    const Bytes ordinary = TransactionAssembler::signZor(tx, materials, keyPair);
    const auto items = chain::decodeRlp(delegated).list();
    // Ten fields, then v, r and s at indexes 10, 11 and 12.
    ASSERT_EQ(items.size(), 13u);
    const auto ordinaryItems = chain::decodeRlp(ordinary).list();
    // Equal r and s show that both paths signed the same hash, which leaves the writing of v as
    // the difference under test.
    EXPECT_EQ(items[11], ordinaryItems[11]);
    EXPECT_EQ(items[12], ordinaryItems[12]);
    // The v item follows the outer list header and the ten fields.
    const Bytes ten = chain::encodeSerialize(chain::encodeRlpItems(tx.parameters()));
    auto vByteAt = [&](const Bytes& raw) {
      // Length of the list header. Up to f7 it is a single byte; above that, the excess over f7
      // counts the length bytes that follow, so f8 gives 1 + 1 = 2.
      const std::size_t outer = raw[0] <= 0xf7 ? 1 : 1 + (raw[0] - 0xf7);
      return raw.at(outer + ten.size());
    };
    const uint8_t delegatedV = vByteAt(delegated);
    if (delegatedV == 0x00) {
      sawZero = true;
      EXPECT_EQ(vByteAt(ordinary), 0x80);
    } else {
      sawOther = true;
      // RLP writes a single byte below 80 as itself, so a nonzero id looks the same in both forms.
      EXPECT_EQ(vByteAt(ordinary), delegatedV);
      EXPECT_LT(delegatedV, 4);
    }
  }
  // Without these two checks the test would pass even if the loop never met one of the cases.
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOther);
}

TEST(PartnerAddressTest, HttpsOnlyPlainHostsAndLoopbackHttpUnderTheSwitch) {
  // The origin spells out the port even when it is the default 443. The switch opens plain http
  // for the loopback host alone: http to partner.example is refused with it on or off.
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
  // The whole old path goes, not just its last part. An address without a path gets the new one
  // after the host and before any query.
  const std::pair<const char*, const char*> cases[] = {
      {"https://p.example/v1/submit?k=1#f", "https://p.example/api/v1/zor/json-rpc?k=1#f"},
      {"https://p.example:8443", "https://p.example:8443/api/v1/zor/json-rpc"},
      {"https://p.example?k=2", "https://p.example/api/v1/zor/json-rpc?k=2"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(replacePath(in, "/api/v1/zor/json-rpc"), out);
}

TEST(PartnerTextTest, CutsLongTextAndBlanksControls) {
  EXPECT_EQ(partnerText("refused\nnow"), "refused now");
  // The default limit is 200 characters, and the ellipsis comes on top of it.
  EXPECT_EQ(partnerText(std::string(250, 'x')), std::string(200, 'x') + "\u2026");
  const std::string korean = "\xea\xb1\xb0\xeb\xb6\x80";  // two syllables, six bytes
  // The limit counts characters, not bytes: 1 keeps the first syllable's three bytes intact, and a
  // text that exactly fits gets no ellipsis.
  EXPECT_EQ(partnerText(korean, 1), "\xea\xb1\xb0\u2026");
  EXPECT_EQ(partnerText(korean, 2), korean);
}

}  // namespace
}  // namespace zw::wallet
