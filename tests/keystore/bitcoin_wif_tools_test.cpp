/*
 * Converts a private key to WIF text and back: fixed texts for one key, round trips of random
 * keys, then refusals. Most of the refused texts are built with Base58Check, so their check hash
 * is right and only the payload is wrong. A bad text shows as Base58Error, a key of the wrong
 * length as std::invalid_argument.
 */
#include "keystore/bitcoin_wif_tools.h"

#include <gtest/gtest.h>

#include "chain_client/crypto/ec_key_pair.h"
#include "keystore/base58_check.h"
#include "keystore/base58_error.h"
#include "keystore/test_keys.h"

namespace zw::keystore {
namespace {

using chain::hex::decode;

// Published WIFs of private key 1.
TEST(BitcoinWif, PrivateKeyOneInBothFormsAndNetworks) {
  EXPECT_EQ(BitcoinWifTools::wifFromPrivateKey(keyOne(), true),
            "KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWn");
  EXPECT_EQ(BitcoinWifTools::wifFromPrivateKey(keyOne(), false),
            "cMahea7zqjxrtgAbB7LSGbcQUr1uX1ojuat9jZodMN87JcbXMTcA");
  // The encoder is expected to give the compressed forms, but the decoder must also take the
  // uncompressed ones, the two texts starting with 5 and 9.
  for (const char* wif : {"KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWn",
                          "cMahea7zqjxrtgAbB7LSGbcQUr1uX1ojuat9jZodMN87JcbXMTcA",
                          "5HpHagT65TZzG1PH3CSu63k8DbpvD8s5ip4nEB3kEsreAnchuDf",
                          "91avARGdfge8E4tZfYLoxeJ5sGBdNJQH4kvjJoQFacbgwmaKkrx"}) {
    EXPECT_EQ(BitcoinWifTools::wifToPrivateKey(wif), keyOne()) << wif;
  }
}

TEST(BitcoinWif, RandomKeysRoundTripWithTheCompressedPrefixes) {
  for (int i = 0; i < 50; ++i) {
    const Bytes key = chain::ECKeyPair::generatePrivateKey();
    const std::string main = BitcoinWifTools::wifFromPrivateKey(key, true);
    const std::string test = BitcoinWifTools::wifFromPrivateKey(key, false);
    EXPECT_TRUE(main[0] == 'K' || main[0] == 'L') << main;
    EXPECT_EQ(test[0], 'c') << test;
    EXPECT_EQ(main.size(), 52u);
    EXPECT_EQ(BitcoinWifTools::wifToPrivateKey(main), key);
    EXPECT_EQ(BitcoinWifTools::wifToPrivateKey(test), key);
  }
}

TEST(BitcoinWif, RefusesDamagedOrMisshapenText) {
  const Bytes key = keyOne();
  Bytes withFlag{0x80};
  withFlag.insert(withFlag.end(), key.begin(), key.end());
  // Copied before a flag is added, so the two payloads differ in the last of their 34 bytes alone.
  Bytes badFlag = withFlag;
  withFlag.push_back(0x01);
  badFlag.push_back(0x02);
  // Keeps the 0x80 prefix and drops the last key byte together with the flag.
  Bytes shortKey(withFlag.begin(), withFlag.begin() + 32);

  // The fourth text holds 21 bytes starting with 0x00, the shape of an address, so a right check
  // hash is not enough.
  for (const std::string& wif : {
           std::string("KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWo"),  // check hash
           Base58Check::bytesToBase58(badFlag),                                  // not 0x01
           Base58Check::bytesToBase58(shortKey),                                 // 31 key bytes
           Base58Check::bytesToBase58(decode("00751e76e8199196d454941c45d1b3a323f1433bd6")),
           std::string("KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoW0"),  // "0"
       }) {
    EXPECT_THROW(BitcoinWifTools::wifToPrivateKey(wif), Base58Error) << wif;
  }
  EXPECT_THROW(BitcoinWifTools::wifFromPrivateKey(Bytes(31, 1), true), std::invalid_argument);
}

}  // namespace
}  // namespace zw::keystore
