/*
 * Derives a session key and initial vector from a token and an optional citizen random, then
 * encrypts and decrypts with them in AES-CBC. Input of the wrong shape gives no value, while text
 * that fails to decode or decrypt throws. The nonce test at the end stands apart from the key and
 * the cipher.
 */
#include "keystore/key_derivation_method.h"

#include <gtest/gtest.h>

#include "chain_client/crypto/hash.h"
#include "keystore/session_cipher_error.h"

namespace zw::keystore {
namespace {

using chain::Brevik_Hash;
using chain::hex::decode;
using chain::hex::encode;

// 64 hex digits, 32 bytes.
const std::string kToken = "0f1e2d3c4b5a69788796a5b4c3d2e1f00112233445566778899aabbccddeeff0";
const std::string kRandom = "abcd0123456789abffff";  // digits 5 to 16: 0123456789ab

TEST(SessionKey, BuiltFromTheTokenAndTheCitizenRandom) {
  const auto key = KeyDerivationMethod::makeKey(kRandom, kToken);
  ASSERT_TRUE(key.has_value());
  // The first 52 token digits are 26 bytes and the 12 digits from the random are 6 more, which
  // makes the 32 bytes of an AES-256 key.
  EXPECT_EQ(encode(*key), kToken.substr(0, 52) + "0123456789ab");
  // A lower-case 0x prefix and the case of the digits make no difference to the key.
  EXPECT_EQ(KeyDerivationMethod::makeKey("0x" + kRandom, kToken), key);
  EXPECT_EQ(KeyDerivationMethod::makeKey("ABCD0123456789ABFFFF", kToken), key);
}

TEST(SessionKey, WithoutACitizenRandomTheTailComesFromTheTokenHash) {
  const auto key = KeyDerivationMethod::makeKey("", kToken);
  ASSERT_TRUE(key.has_value());
  ASSERT_EQ(key->size(), 32u);
  const Bytes token = decode(kToken);
  EXPECT_EQ(Bytes(key->begin(), key->begin() + 26), Bytes(token.begin(), token.begin() + 26));
  // The tail is the last 6 bytes of the token hashed twice. The initial vector comes from the
  // single hash, so the two do not share bytes.
  const Bytes twice = Brevik_Hash::sha3_256(Brevik_Hash::sha3_256(decode(kToken)));
  EXPECT_EQ(Bytes(key->begin() + 26, key->end()), Bytes(twice.end() - 6, twice.end()));
  EXPECT_EQ(KeyDerivationMethod::makeKey("", kToken), key);
}

TEST(SessionKey, InputsOutsideThePatternsGiveNoKey) {
  // The random must have exactly 20 digits and the token 64; the rows miss each length by one, or
  // carry a wrong character or an upper-case prefix.
  const std::string cases[][2] = {
      {kRandom.substr(0, 19), kToken},
      {kRandom + "a", kToken},
      {"0X" + kRandom, kToken},
      {"abcd0123456789abfffg", kToken},
      {kRandom, kToken.substr(0, 63)},
      {kRandom, kToken + "0"},
      {kRandom, ""},
      {"", kToken.substr(0, 63)},
      {"", kToken + "-"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(KeyDerivationMethod::makeKey(c[0], c[1]).has_value()) << c[0] << " / " << c[1];
  }
  // Letters beyond "f" match the pattern but are not hexadecimal.
  const std::string lettered = "z" + kToken.substr(1);
  // Callers have to expect both outcomes: an empty result for a wrong shape and an exception for a
  // token that cannot be decoded.
  EXPECT_THROW((void)KeyDerivationMethod::makeKey(kRandom, lettered), chain::FormatError);
  EXPECT_THROW((void)KeyDerivationMethod::makeKey("", lettered), chain::FormatError);
}

TEST(SessionKey, InitialVectorEndsTheTokenDigest) {
  EXPECT_FALSE(KeyDerivationMethod::initialVector("").has_value());
  const auto iv = KeyDerivationMethod::initialVector(kToken);
  ASSERT_TRUE(iv.has_value());
  const Bytes digest = Brevik_Hash::sha3_256(decode(kToken));
  EXPECT_EQ(*iv, Bytes(digest.end() - 16, digest.end()));
}

// NIST SP 800-38A, F.2.5 (CBC-AES256.Encrypt): the full blocks of the
// ciphertext, followed by one block of PKCS7 padding.
TEST(SessionCipher, AesCbcWithPkcs7Padding) {
  const Bytes key = decode("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = decode("000102030405060708090a0b0c0d0e0f");
  const Bytes plain = decode("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const Bytes cipher = KeyDerivationMethod::encrypt(key, iv, plain);
  // The 32 bytes of plaintext already fill two blocks, and PKCS7 still adds a whole third one.
  ASSERT_EQ(cipher.size(), 48u);
  EXPECT_EQ(encode(Bytes(cipher.begin(), cipher.begin() + 32)),
            "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  EXPECT_EQ(KeyDerivationMethod::decrypt(key, iv, cipher), plain);

  // Even empty data becomes one block of padding. Below, 17 bytes need two blocks and 5 bytes one,
  // with the shorter AES keys of 16 and 24 bytes.
  EXPECT_EQ(KeyDerivationMethod::encrypt(key, iv, {}).size(), 16u);
  EXPECT_EQ(KeyDerivationMethod::encrypt(Bytes(16, 1), iv, Bytes(17, 2)).size(), 32u);
  EXPECT_EQ(KeyDerivationMethod::encrypt(Bytes(24, 1), iv, Bytes(5, 2)).size(), 16u);
  EXPECT_THROW(KeyDerivationMethod::encrypt(Bytes(20, 1), iv, plain), SessionCipherError);
  EXPECT_THROW(KeyDerivationMethod::encrypt(key, Bytes(8), plain), SessionCipherError);
}

TEST(SessionCipher, SessionKeyAndIvRoundTripAndRefuseDamage) {
  const Bytes key = *KeyDerivationMethod::makeKey(kRandom, kToken);
  const Bytes iv = *KeyDerivationMethod::initialVector(kToken);
  const Bytes data(32, 0x42);
  const Bytes cipher = KeyDerivationMethod::encrypt(key, iv, data);
  EXPECT_EQ(cipher.size(), 48u);
  EXPECT_EQ(KeyDerivationMethod::decrypt(key, iv, cipher), data);

  // A missing key or vector gives an empty result, not an exception.
  EXPECT_EQ(KeyDerivationMethod::decrypt(std::nullopt, iv, cipher), std::nullopt);
  EXPECT_EQ(KeyDerivationMethod::decrypt(key, std::nullopt, cipher), std::nullopt);
  Bytes damaged = cipher;
  // In CBC a flipped bit in one ciphertext block flips the same bit in the next plaintext block,
  // so byte 31 changes byte 47, the last one. Padding of 0x11 would mean 17 bytes, more than a
  // block holds.
  damaged[31] ^= 0x01;  // turns the padding byte 0x10 into 0x11
  EXPECT_THROW((void)KeyDerivationMethod::decrypt(key, iv, damaged), SessionCipherError);
  EXPECT_THROW((void)KeyDerivationMethod::decrypt(key, iv, Bytes(15, 0)), SessionCipherError);
}

TEST(SessionNonce, NoZeroBytesAndNoEqualNeighbours) {
  // Among 16000 plain random bytes about 62 would be zero, so a missing rule would show.
  for (int round = 0; round < 500; ++round) {
    const Bytes nonce = KeyDerivationMethod::random();
    ASSERT_EQ(nonce.size(), 32u);
    for (size_t i = 0; i < nonce.size(); ++i) {
      ASSERT_NE(nonce[i], 0) << encode(nonce);
      // The first byte has no neighbour before it.
      if (i > 0) {
        ASSERT_NE(nonce[i], nonce[i - 1]) << encode(nonce);
      }
    }
  }
  EXPECT_NE(KeyDerivationMethod::random(), KeyDerivationMethod::random());
}

}  // namespace
}  // namespace zw::keystore
