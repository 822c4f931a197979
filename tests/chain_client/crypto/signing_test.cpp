/*
 * Follows a transaction's items through signing: signingPayload() appends the chain values, the
 * encoded payload is hashed and signed, and signMessage() encodes the original items again with v,
 * r and s behind them. The algorithm argument selects more than the hash, since it also decides
 * how the fork id and v are treated. Results are checked against fixed bytes, by recovering the
 * public key from the signature, and through the log. The last tests cover ECSignature alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/ec_signature.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/eth/core/eth_transaction.h"
#include "chain_client/test_vectors.h"
#include "chain_client/utils/rlp.h"
#include "common/log.h"

namespace zw::chain {
namespace {

// Recovery works on the digest as a number, so this must use the same algorithm that signed the
// message.
BigInt digestNumber(HashAlgorithm algorithm, const Bytes& message) {
  return HexToBigInt::bigInt(Brevik_Hash::hash(algorithm, message));
}

const Bytes kZorKey = h("c85ef7d79691fe79573b1a7064c19c1a9819ebdbd1faaab1a8ec92344438aaf4");
constexpr int64_t kChainId = 7;
// Chosen with the chain id so that their product, 21, differs from both numbers and is easy to
// spot in a payload.
constexpr int64_t kForkId = 3;

// The public example of EIP-155.
TEST(Signing, Eip155Example) {
  const ECKeyPair key(Bytes(32, 0x46));
  const EthTransaction tx{
      .nonce = 9,
      .gasPrice = BigInt("20000000000"),
      .gasLimit = 21000,
      .to = "0x3535353535353535353535353535353535353535",
      .value = BigInt("1000000000000000000"),
      .data = std::nullopt,
  };
  // The six items are followed by chain id 1 and two empty strings, which show as 01 80 80 at the
  // end. ec is 0xc0 + 44, the length of the items together.
  const Bytes payload =
      encodeRlp(ECKeyPair::signingPayload(tx.parameters(), 1, 0, HashAlgorithm::Keccak256));
  EXPECT_EQ(hex::encode(payload),
            "ec098504a817c800825208943535353535353535353535353535353535353535880de0b6b3a764000080"
            "018080");
  EXPECT_EQ(hex::encode(Brevik_Hash::keccak_256(payload)),
            "daf5a779ae972f972197303d7b574746c7ef83eadac0f2791ad23db92e4c8e53");
  // The three appended values are replaced by v, r and s. Here v is 0x25 = 37, that is 1 x 2 + 35
  // + recovery id 0, and each a0 announces a 32-byte number.
  EXPECT_EQ(
      hex::encode(key.signMessage(tx.parameters(), 1, 0, HashAlgorithm::Keccak256)),
      "f86c098504a817c800825208943535353535353535353535353535353535353535880de0b6b3a76400008025"
      "a028ef61340bd939bc2195fe537567866003e1a15d3c71ff63e1590620aa636276a067cbe9d8997f761aecb7"
      "03304b3800ccf555c9f3dc64214b297fb1966a3b6d83");
}

TEST(Signing, ZorvanePayloadWrittenOutByHand) {
  const Bytes payload = encodeRlp(ECKeyPair::signingPayload(coinTransfer().parameters(), kChainId,
                                                            kForkId, HashAlgorithm::SHA3_256));
  // f5: a list of 53 bytes.
  const std::string expected =
      "f5"
      "8a0123456789abcdef0123"    // from
      "80"                        // nonce 0
      "843b9aca00"                // gas price
      "825208"                    // gas limit 21000
      "8afedcba9876543210fedc"    // to
      "830f4240"                  // value 1,000,000
      "80"                        // no data
      "80"                        // type 0
      "cb8a00112233445566778899"  // one warrant node
      "80"                        // extra
      "07"                        // chain id
      "15"                        // chain id x fork id = 21
      "80";
  EXPECT_EQ(hex::encode(payload), expected);
}

TEST(Signing, ZorvaneSignedTransaction) {
  const ECKeyPair key(kZorKey);
  const ZorTransaction tx = coinTransfer();
  // f8 75 announces a list of 117 bytes: 50 for the ten items, 1 for v and 33 each for r and s.
  // Unlike the Ethereum form, v is the bare recovery id, 01 here.
  const Bytes wire = key.signMessage(tx.parameters(), kChainId, kForkId, HashAlgorithm::SHA3_256);
  // Deterministic (RFC 6979). The plain nonce gives an r starting with dd, so
  // this is the second attempt; (r, s) was checked once with OpenSSL's verifier.
  EXPECT_EQ(hex::encode(wire),
            "f8758a0123456789abcdef012380843b9aca008252088afedcba9876543210fedc830f42408080cb8a0011"
            "223344556677889980"
            "01"
            "a07606238df85b6e15b881fa2094440c4687494085ba1700d3b9807274a65b2c71"
            "a02161015ec443f6c396be8ae207f3842fc29c5d805533a2e70213497ed45db5eb");

  const RlpValue decoded = decodeRlp(wire);
  ASSERT_TRUE(decoded.isList());
  ASSERT_EQ(decoded.list().size(), 13u);
  // The unsigned items are encoded and decoded as well, so that both sides of the comparison are
  // RlpValue.
  const RlpValue unsignedPart = decodeRlp(encodeRlp(tx.parameters()));
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(decoded.list()[i], unsignedPart.list()[i]) << i;

  const auto& vrs = decoded.list();
  // The wire order is v, r, s at positions 10, 11 and 12, while the constructor takes r, s, v.
  const ECSignature fromWire(HexToBigInt::bigInt(vrs[11].bytes()),
                             HexToBigInt::bigInt(vrs[12].bytes()),
                             static_cast<int64_t>(HexToBigInt::bigInt(vrs[10].bytes())));
  const Bytes payload = encodeRlp(
      ECKeyPair::signingPayload(tx.parameters(), kChainId, kForkId, HashAlgorithm::SHA3_256));
  // signature() hashes the payload itself, so it gets the encoded bytes and not a digest. Equality
  // shows that signMessage() signs this payload, not the shorter list it sends.
  EXPECT_EQ(fromWire, key.signature(payload, kChainId, HashAlgorithm::SHA3_256));
  EXPECT_EQ(fromWire.recoverPublicKey(digestNumber(HashAlgorithm::SHA3_256, payload)),
            key.publicKeyBytes());
}

TEST(Signing, SigningPayloadTable) {
  const RlpItem::List items{Bytes{0xaa}};
  struct Case {
    HashAlgorithm algorithm;
    int64_t chainId;
    int64_t forkId;
    RlpItem::List appended;
  };
  // With SHA3-256 the second value is chain id x fork id: 3 x 2 = 6, and 1000 x 1000 = 1,000,000
  // or 0f4240. Zeros become empty strings. With Keccak-256 the fork id is ignored, so fork 9
  // leaves no trace. Chain id -1 appends nothing with either algorithm.
  const Case cases[] = {
      {HashAlgorithm::SHA3_256, 3, 2, {Bytes{0x03}, Bytes{0x06}, Bytes{}}},
      {HashAlgorithm::SHA3_256, 0, 5, {Bytes{}, Bytes{}, Bytes{}}},
      {HashAlgorithm::SHA3_256, -1, 2, {}},
      {HashAlgorithm::SHA3_256, 1000, 1000, {h("03e8"), h("0f4240"), Bytes{}}},
      {HashAlgorithm::Keccak256, 1, 9, {Bytes{0x01}, Bytes{}, Bytes{}}},
      {HashAlgorithm::Keccak256, -1, 0, {}},
  };
  for (const auto& c : cases) {
    RlpItem::List expected = items;
    expected.insert(expected.end(), c.appended.begin(), c.appended.end());
    EXPECT_EQ(ECKeyPair::signingPayload(items, c.chainId, c.forkId, c.algorithm), expected)
        << toString(c.algorithm) << " chain " << c.chainId;
  }
}

// Retried signatures (about every second one) must still be valid ones.
TEST(Signing, FirstBytesOfRAndSStayBelow80) {
  const ECKeyPair key(kZorKey);
  for (int i = 0; i < 300; ++i) {
    // Two bytes carry the counter, since 300 rounds do not fit in one: i = 299 gives 2b 01 5a,
    // distinct from i = 43, which gives 2b 00 5a.
    const Bytes message{static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0x5a};
    const ECSignature sig = key.signature(message, 1, HashAlgorithm::SHA3_256);
    ASSERT_LT(BigIntExtension::bytes(sig.r()).front(), 0x80) << i;
    ASSERT_LT(BigIntExtension::bytes(sig.s()).front(), 0x80) << i;
    // The SHA3-256 form keeps the recovery id in v, so the signature can be used for recovery as
    // it is.
    ASSERT_EQ(sig.recoverPublicKey(digestNumber(HashAlgorithm::SHA3_256, message)),
              key.publicKeyBytes())
        << i;
    // A retry must depend on the key and message alone, or the same transaction would get
    // different bytes each time.
    ASSERT_EQ(sig, key.signature(message, 1, HashAlgorithm::SHA3_256)) << "not deterministic";
  }
}

TEST(Signing, EthereumVTable) {
  const ECKeyPair key(kZorKey);
  struct Case {
    int64_t chainId;
    int64_t base;
  };
  // The base is chain id x 2 + 35, so chain 3 starts at 41 and chain 0 at 35. Chain id -1 means no
  // chain binding and starts at 27. The recovery id, 0 or 1, is added on top.
  for (const Case c : {Case{1, 37}, Case{-1, 27}, Case{3, 41}, Case{0, 35}}) {
    std::set<int64_t> seen;
    for (int i = 0; i < 24; ++i) {
      const Bytes message{static_cast<uint8_t>(i), 0x77};
      const ECSignature sig = key.signature(message, c.chainId, HashAlgorithm::Keccak256);
      const int64_t recoveryId = sig.v() - c.base;
      ASSERT_TRUE(recoveryId == 0 || recoveryId == 1) << "chain " << c.chainId << " v " << sig.v();
      // recoverPublicKey() refuses a v such as 37, so the base is taken off and the signature
      // rebuilt with the bare id.
      const ECSignature plain(sig.r(), sig.s(), recoveryId);
      EXPECT_EQ(plain.recoverPublicKey(digestNumber(HashAlgorithm::Keccak256, message)),
                key.publicKeyBytes());
      seen.insert(sig.v());
    }
    // Both ids have to turn up within the 24 messages, which shows that v follows the signature
    // and is not a constant.
    EXPECT_EQ(seen, (std::set<int64_t>{c.base, c.base + 1})) << "chain " << c.chainId;
  }
}

TEST(Signing, RecoveryIdZeroIsWrittenAsEmptyString) {
  const ECKeyPair key(kZorKey);
  ZorTransaction tx = coinTransfer();
  // The recovery id can't be chosen directly, so the nonce is varied until a signature comes out
  // with v = 0. The test then checks that one and returns.
  for (int nonce = 0; nonce < 32; ++nonce) {
    tx.nonce = nonce;
    const Bytes payload = encodeRlp(
        ECKeyPair::signingPayload(tx.parameters(), kChainId, kForkId, HashAlgorithm::SHA3_256));
    const ECSignature sig = key.signature(payload, kChainId, HashAlgorithm::SHA3_256);
    if (sig.v() != 0) continue;

    const Bytes wire = key.signMessage(tx.parameters(), kChainId, kForkId, HashAlgorithm::SHA3_256);
    const Bytes r = BigIntExtension::bytes(sig.r());
    const Bytes s = BigIntExtension::bytes(sig.s());
    // RLP writes zero as the empty string, the single byte 80. The next byte is 0x80 plus the
    // length of r, so 32 bytes give a0. This short prefix holds for strings of up to 55 bytes.
    Bytes tail{0x80, static_cast<uint8_t>(0x80 + r.size())};
    tail.insert(tail.end(), r.begin(), r.end());
    tail.push_back(static_cast<uint8_t>(0x80 + s.size()));
    tail.insert(tail.end(), s.begin(), s.end());
    ASSERT_GE(wire.size(), tail.size());
    EXPECT_EQ(Bytes(wire.end() - static_cast<long>(tail.size()), wire.end()), tail);
    return;
  }
  // Reached only if no nonce gave v = 0, so the test can't pass without having compared anything.
  FAIL() << "no fixture nonce gave recovery id 0";
}

TEST(Signing, LogsPublicStepsOnly) {
  const ECKeyPair key(kZorKey);
  // The capture has to exist before signMessage() runs, as the lines checked below are written
  // during that call.
  ScopedLogCapture log(LogChannel::Web3Zor);
  const ZorTransaction tx = coinTransfer();
  key.signMessage(tx.parameters(), kChainId, kForkId, HashAlgorithm::SHA3_256);
  EXPECT_TRUE(log.contains("txMessage : " + hex::encode(encodeRlp(tx.parameters()))));
  EXPECT_TRUE(log.contains("encodedTransaction : " +
                           hex::encode(encodeRlp(ECKeyPair::signingPayload(
                               tx.parameters(), kChainId, kForkId, HashAlgorithm::SHA3_256)))));
  EXPECT_TRUE(log.contains("found!! [recId : "));
  EXPECT_FALSE(log.contains(hex::encode(kZorKey)));
  // The first 16 digits are looked for separately, so that a shortened form of the key, such as
  // its first 8 bytes, is noticed too.
  EXPECT_FALSE(log.contains(hex::encode(kZorKey).substr(0, 16)));
}

TEST(ECSignature, TextFormAndEquality) {
  const ECSignature sig(1, 2, 0);
  // r and s are each padded to 64 digits, so the text has a fixed length of 128. v is not in it,
  // though it does count for equality.
  EXPECT_EQ(sig.toRawHex(), std::string(63, '0') + "1" + std::string(63, '0') + "2");
  EXPECT_EQ(sig.toString(), sig.toRawHex());
  EXPECT_EQ(sig, ECSignature(1, 2, 0));
  EXPECT_NE(sig, ECSignature(1, 2, 1));
  EXPECT_NE(sig, ECSignature(1, 3, 0));
}

TEST(ECSignature, RecoveryRefusesImpossibleSignatures) {
  // n is the order of the curve's group and p the prime of its coordinate field. n is the smaller
  // one, which is why an x coordinate can exceed r by n.
  const BigInt n("0xfffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
  const BigInt p("0xfffffffffffffffffffffffffffffffffffffffffffffffffffffffefffffc2f");
  const BigInt e = 12345;
  struct Case {
    const char* name;
    ECSignature sig;
    std::string message;
  };
  // Recovery id 2 means x = r + n, so r = p - n gives exactly p, one past the largest coordinate.
  // Ids run from 0 to 3, so 4 and an Ethereum v of 27 fail alike. s must be below n, so n itself
  // is refused.
  const Case cases[] = {
      {"x beyond the field", ECSignature(p - n, 1, 2), "X too large"},
      {"recovery id 4", ECSignature(1, 1, 4), "invalid recovery id."},
      {"v of an Ethereum signature", ECSignature(1, 1, 27), "invalid recovery id."},
      {"r zero", ECSignature(0, 1, 0), "invalid signature."},
      {"s not below n", ECSignature(1, n, 0), "invalid signature."},
      // x = 5 is not the x of any curve point (5^3 + 7 = 132 is no square mod p).
      {"r not on the curve", ECSignature(5, 1, 0), "invalid signature."},
  };
  for (const auto& c : cases) {
    try {
      c.sig.recoverPublicKey(e);
      ADD_FAILURE() << c.name << ": recovered";
    } catch (const std::invalid_argument& ex) {
      // The text is compared because the cases share one exception type, and only the message
      // tells which check stopped them.
      EXPECT_EQ(std::string(ex.what()), c.message) << c.name;
    }
  }
}

}  // namespace
}  // namespace zw::chain
