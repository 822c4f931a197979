/*
 * Checks how a key pair derives its public key, address and public key hash from a private key,
 * which keys it refuses, and what generatePair() returns. Expected hashes are rebuilt here from
 * publicKeyBytes() with Brevik_Hash, so the derivation is compared with an independent
 * calculation.
 */
#include "chain_client/crypto/ec_key_pair.h"

#include <gtest/gtest.h>

#include <set>

#include "chain_client/crypto/hash.h"

namespace zw::chain {
namespace {

// Keys are big-endian, so setting the last byte makes the small number itself: key32(1) is the
// scalar 1.
Bytes key32(uint8_t last) {
  Bytes k(32, 0);
  k[31] = last;
  return k;
}

// The digest must hold at least 20 bytes, or the start iterator would fall before its beginning.
Bytes last20(const Bytes& digest) { return Bytes(digest.end() - 20, digest.end()); }

TEST(ECKeyPair, PrivateKeyOneGivesTheWellKnownAddress) {
  const ECKeyPair pair(key32(1));
  EXPECT_EQ(hex::encode(pair.address()), "7e5f4552091a69125d5dfcb7b8c2659029395bdf");
  // Multiplying the curve's generator by 1 gives the generator itself, written as 04, then X, then
  // Y.
  EXPECT_EQ(hex::encode(pair.publicKeyBytes()),
            "0479be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798"
            "483ada7726a3c4655da4fbfc0e1108a8fd17b448a68554199c47d08ffb10d4b8");
  EXPECT_EQ(pair.privateKey(), 1);
}

// Keys whose public coordinates begin with a zero byte: 0x99 (X) and 0x7a (Y).
// The wallet's registered identity hashes the shorter, minimal form.
TEST(ECKeyPair, PubKeyHashKeepsShortCoordinatesShort) {
  struct Case {
    uint8_t key;
    size_t zeroAt;  // index in publicKeyBytes of the leading zero byte
  };
  for (const Case c : {Case{0x99, 1}, Case{0x7a, 33}}) {
    const ECKeyPair pair(key32(c.key));
    const Bytes& pub = pair.publicKeyBytes();
    ASSERT_EQ(pub.size(), 65u);
    ASSERT_EQ(pub[0], 0x04);
    ASSERT_EQ(pub[c.zeroAt], 0x00) << "fixture key no longer has a short coordinate";

    // Dropping the 04 marker shifts indexes down by one: for key 0x7a the zero at 33 moves to 32,
    // the first byte of Y. Removing it leaves 63 bytes.
    Bytes minimal(pub.begin() + 1, pub.end());
    minimal.erase(minimal.begin() + static_cast<long>(c.zeroAt - 1));
    ASSERT_EQ(minimal.size(), 63u);
    const Bytes padded(pub.begin() + 1, pub.end());

    EXPECT_EQ(pair.pubKeyHash(), last20(Brevik_Hash::sha3_256(minimal)));
    // Guards against a hash over fixed 32-byte coordinates, which would give a different identity
    // for such keys.
    EXPECT_NE(pair.pubKeyHash(), last20(Brevik_Hash::sha3_256(padded)));
    EXPECT_EQ(pair.address(), last20(Brevik_Hash::keccak_256(minimal)));
  }
}

TEST(ECKeyPair, RejectsKeysOutsideTheCurveOrder) {
  EXPECT_THROW(ECKeyPair(Bytes{}), FormatError);
  EXPECT_THROW(ECKeyPair(Bytes(32, 0)), std::invalid_argument);
  EXPECT_THROW(ECKeyPair(Bytes(32, 0xff)), std::invalid_argument);
  // The number is too large here, not the array too long: 33 bytes with a leading zero are
  // accepted below.
  EXPECT_THROW(ECKeyPair(Bytes(33, 0x01)), std::invalid_argument);
  // Leading zeros do not change the key.
  Bytes padded = key32(1);
  padded.insert(padded.begin(), 0x00);
  EXPECT_EQ(ECKeyPair(padded).publicKeyBytes(), ECKeyPair(key32(1)).publicKeyBytes());
  EXPECT_EQ(ECKeyPair(Bytes{0x01}).publicKeyBytes(), ECKeyPair(key32(1)).publicKeyBytes());
}

TEST(ECKeyPair, GeneratedPairsAreFullLengthAndDistinct) {
  std::set<Bytes> seen;
  for (int i = 0; i < 32; ++i) {
    const ECKeyPair pair = ECKeyPair::generatePair();
    // The length holds whatever the key's value, so a small key must keep its leading zeros.
    EXPECT_EQ(pair.privateKeyBytes().size(), 32u);
    EXPECT_NE(pair.privateKey(), 0);
    EXPECT_EQ(pair.publicKeyBytes().size(), 65u);
    seen.insert(pair.privateKeyBytes());
  }
  EXPECT_EQ(seen.size(), 32u);
}

}  // namespace
}  // namespace zw::chain
