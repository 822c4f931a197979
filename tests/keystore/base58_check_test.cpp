/*
 * Checks Base58 conversion, the four-byte check hash on top of it, and the Bitcoin addresses built
 * from both. Encoding appends the check hash and then converts to text; decoding runs the other
 * way and throws Base58Error when a character, the length or the hash is wrong. The last test
 * follows one private key to its main and test network addresses and back from either stored
 * address to both.
 */
#include "keystore/base58_check.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "keystore/base58_error.h"
#include "keystore/bitcoin.h"

namespace zw::keystore {
namespace {

using chain::hex::decode;
using chain::hex::encode;

TEST(Base58, LeadingZeroBytesAreOnesBothWays) {
  struct Case {
    const char* hex;
    const char* text;
  };
  // Each leading zero byte becomes one "1", and the rest is a base-58 number. 000001 gives "11"
  // and then digit 1, written "2"; 0x39 is 57, the highest digit "z"; 0x3a is 58 = 1 * 58 + 0,
  // hence "21".
  const Case cases[] = {
      {"000001", "112"},
      {"0000", "11"},
      {"00", "1"},
      {"39", "z"},
      {"3a", "21"},
      {"00010966776006953d5567439e5e39f86a0d273beed61967f6",
       "16UwLL9Risc3QfPqBUvKofHmBQ7wMtjvM"},  // the Bitcoin wiki's address example
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Base58Check::rawBytesToBase58(decode(c.hex)), c.text) << c.hex;
    EXPECT_EQ(encode(Base58Check::base58ToRawBytes(c.text)), c.hex) << c.text;
  }
  EXPECT_TRUE(Base58Check::base58ToRawBytes("").empty());
  // The two directions differ on empty input: empty text decodes to no bytes, but encoding no
  // bytes is an error.
  EXPECT_THROW(Base58Check::rawBytesToBase58({}), std::invalid_argument);
}

TEST(Base58, CharactersOutsideTheAlphabetAreRefused) {
  // Covers the four look-alikes the alphabet leaves out, a symbol, a trailing blank, and a byte
  // that is negative where char is signed and so must not be used directly as a table index.
  for (const char* text : {"0", "O", "I", "l", "1+1", "abc ", "\xff"}) {
    try {
      (void)Base58Check::base58ToRawBytes(text);
      ADD_FAILURE() << "decoded " << text;
    } catch (const Base58Error& e) {
      EXPECT_STREQ(e.what(), "Invalid character for Base58Check");
    }
  }
}

TEST(Base58Check, AppendsAndVerifiesTheDoubleSha256CheckHash) {
  const Bytes payload = decode("00010966776006953d5567439e5e39f86a0d273bee");
  EXPECT_EQ(encode(Base58Check::addCheckHash(payload)),
            "00010966776006953d5567439e5e39f86a0d273beed61967f6");
  EXPECT_EQ(Base58Check::bytesToBase58(payload), "16UwLL9Risc3QfPqBUvKofHmBQ7wMtjvM");
  EXPECT_EQ(Base58Check::base58CheckToBytes("16UwLL9Risc3QfPqBUvKofHmBQ7wMtjvM"), payload);
  EXPECT_THROW(Base58Check::base58CheckToBytes("16UwLL9Risc3QfPqBUvKofHmBQ7wMtjvN"), Base58Error);
  // Decodes to three zero bytes, too few to hold a four-byte check hash.
  EXPECT_THROW(Base58Check::base58CheckToBytes("111"), Base58Error);
}

// The longest text read, a compressed private key of 52 characters, still
// reads; a megabyte of digits is refused at once rather than decoded for
// minutes, as one in a keystore file's address would be.
TEST(Base58Check, TextBeyondTheLongestKeyIsRefusedBeforeDecoding) {
  const std::string wif = "KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWn";
  ASSERT_EQ(wif.size(), 52u);
  // The payload is 34 bytes: the prefix 80, the 32-byte key, and a final 01.
  EXPECT_EQ(encode(Base58Check::base58CheckToBytes(wif)),
            "80000000000000000000000000000000000000000000000000000000000000000101");
  EXPECT_THROW(Base58Check::base58CheckToBytes("1" + wif), Base58Error);

  // Processor time, not the wall clock: a machine busy with other tests
  // must not fail a bound on this work alone.
  const std::string megabyte = "1" + std::string(1'000'000, 'z');
  const std::clock_t start = std::clock();
  EXPECT_THROW(Base58Check::base58CheckToBytes(megabyte), Base58Error);
  EXPECT_LT(double(std::clock() - start) / CLOCKS_PER_SEC, 1.0);
}

TEST(BitcoinAddress, BothNetworksCarryOneKeyHash) {
  Bytes key(32, 0);
  key[31] = 1;
  const Bitcoin bitcoin = Bitcoin::fromPrivateKey(key);
  const Bytes main = Base58Check::base58ToRawBytes(bitcoin.getMainNet());
  const Bytes test = Base58Check::base58ToRawBytes(bitcoin.getTestNet());
  // One network byte, 20 bytes of key hash and 4 check bytes make 25, so the slice from 1 to 21
  // below is the key hash alone.
  ASSERT_EQ(main.size(), 25u);
  ASSERT_EQ(test.size(), 25u);
  EXPECT_EQ(main[0], 0x00);
  EXPECT_EQ(test[0], 0x6f);
  EXPECT_EQ(Bytes(main.begin() + 1, main.begin() + 21), Bytes(test.begin() + 1, test.begin() + 21));
  // RIPEMD-160(SHA-256(compressed G)), the published hash160 of key 1.
  EXPECT_EQ(encode(Bytes(main.begin() + 1, main.begin() + 21)),
            "751e76e8199196d454941c45d1b3a323f1433bd6");

  // Either address is enough to restore both, since the key hash is shared and the network byte
  // and check hash can be made anew.
  for (const std::string& stored : {bitcoin.getMainNet(), bitcoin.getTestNet()}) {
    const Bitcoin read = Bitcoin::fromJson(Json{{"address", stored}});
    EXPECT_EQ(read.getMainNet(), bitcoin.getMainNet()) << stored;
    EXPECT_EQ(read.getTestNet(), bitcoin.getTestNet()) << stored;
  }
  const Bytes compressed =
      decode("0279be667ef9dcbbac55a06295ce870b07029bfcdb2dce28d959f2815b16f81798");
  EXPECT_EQ(Bitcoin::makeAddress(compressed, true), bitcoin.getMainNet());
  EXPECT_EQ(Bitcoin::makeAddress(compressed, false), bitcoin.getTestNet());
}

}  // namespace
}  // namespace zw::keystore
