/*
 * Checks a single keystore record in memory: the addresses derived from a private key, reading it
 * from JSON with defaults for what is missing, writing it back, and matching a private key against
 * the stored hash. Most tests are tables of JSON texts with the getter results or the exception
 * type each must give. Keystore reads the whole record including its crypto section, while
 * KeystoreAddresses reads the public part of the same JSON and ignores that section. The expected
 * addresses belong to private key 1, so one known key ties the derivation, parsing and writing
 * tests together.
 */
#include "keystore/keystore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/hash.h"
#include "common/json_reader.h"
#include "keystore/base58_error.h"
#include "keystore/keystore_error.h"
#include "keystore/test_keys.h"

namespace zw::keystore {
namespace {

using chain::hex::decode;

// Public answers for private key 1 (its public key is the generator G).
constexpr const char* kEthereumOfKeyOne = "7e5f4552091a69125d5dfcb7b8c2659029395bdf";
// Both texts encode the same public-key hash; only the network's version byte and the checksum
// that follows from it differ. That is why either one can be computed from the other without the
// key.
constexpr const char* kBitcoinMainOfKeyOne = "1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMH";
constexpr const char* kBitcoinTestOfKeyOne = "mrCDrCybB6J1vRfbwM5hemdJz73FwDBC8r";

// Fixes the derivations to known answers, so the later tests can use these constants as expected
// values.
TEST(KeystoreAddresses, PrivateKeyOneGivesThePublishedAddresses) {
  EXPECT_EQ(Ethereum::fromPrivateKey(keyOne()).address, kEthereumOfKeyOne);
  const Bitcoin bitcoin = Bitcoin::fromPrivateKey(keyOne());
  EXPECT_EQ(bitcoin.getMainNet(), kBitcoinMainOfKeyOne);
  EXPECT_EQ(bitcoin.getTestNet(), kBitcoinTestOfKeyOne);
}

TEST(KeystoreAddresses, EthereumAddressHashesThePaddedCoordinates) {
  // Key 0x99 has a public X coordinate starting with a zero byte; the
  // Ethereum address (unlike the chain's public-key hash) keeps all 64 bytes.
  Bytes key(32, 0);
  // Private key 153, picked for its X coordinate. A key without a leading zero byte would give the
  // same result whether or not the coordinates were padded.
  key[31] = 0x99;
  const chain::ECKeyPair pair(key);
  // Byte 0 of an uncompressed public key is the format prefix, so X starts at index 1. If this did
  // not hold, the comparisons below would say nothing about padding, hence ASSERT.
  ASSERT_EQ(pair.publicKeyBytes()[1], 0x00);
  // Drops the prefix and leaves the 64 bytes of X and Y, leading zeros included, which is what
  // Ethereum hashes.
  const Bytes padded(pair.publicKeyBytes().begin() + 1, pair.publicKeyBytes().end());
  const Bytes digest = chain::Brevik_Hash::keccak_256(padded);
  // An Ethereum address is the last 20 bytes of the 32-byte digest.
  EXPECT_EQ(Ethereum::fromPrivateKey(key).address,
            chain::hex::encode(Bytes(digest.end() - 20, digest.end())));
  // The key pair's own address differs for this key, so the two must not be swapped for each
  // other, even though they agree for keys without leading zeros.
  EXPECT_NE(Ethereum::fromPrivateKey(key).address, chain::hex::encode(pair.address()));
}

// Separates null from an empty object. A null zorId means no identity and gives "0x"; an empty one
// is an identity of zeros and gives 20 of them. For ethereum and bitcoin both forms read as
// absent.
TEST(KeystoreFromJson, DefaultsAndGettersForMissingOrEmptyParts) {
  struct Case {
    const char* json;
    const char* zorId;
    const char* ethereum;
    const char* bitcoinMain;
  };
  // The citizen id is padded to 16 digits and the account number to 4 hex digits: "1" and 255 give
  // fifteen zeros, 1, then 00ff. Longer values are kept whole, not cut: 65536 becomes 10000, after
  // a citizen id of 17 digits. A test-network Bitcoin address is accepted and converted, and an
  // Ethereum address that already has "0x" does not get a second one.
  const Case cases[] = {
      {R"({})", "0x", "0x", ""},
      {R"({"zorId": null, "ethereum": null, "bitcoin": null})", "0x", "0x", ""},
      {R"({"zorId": {}, "ethereum": {}, "bitcoin": {}})", "0x00000000000000000000", "0x", ""},
      {R"({"zorId": {"citizenId": "1", "accountNum": 1}})", "0x00000000000000010001", "0x", ""},
      {R"({"zorId": {"citizenId": "1", "accountNum": 255}})", "0x000000000000000100ff", "0x", ""},
      {R"({"zorId": {"citizenId": "12345678901234567", "accountNum": 65536}})",
       "0x1234567890123456710000", "0x", ""},
      {R"({"ethereum": {"address": "0x7e5f4552091a69125d5dfcb7b8c2659029395bdf"}})", "0x",
       "0x7e5f4552091a69125d5dfcb7b8c2659029395bdf", ""},
      {R"({"bitcoin": {"address": "mrCDrCybB6J1vRfbwM5hemdJz73FwDBC8r"}})", "0x", "0x",
       kBitcoinMainOfKeyOne},
      {R"({"bitcoin": {"address": null}})", "0x", "0x", ""},
  };
  for (const Case& c : cases) {
    const Keystore ks = Keystore::fromJson(Json::parse(c.json));
    EXPECT_EQ(ks.getZorId(), c.zorId) << c.json;
    EXPECT_EQ(ks.getEthereum(), c.ethereum) << c.json;
    EXPECT_EQ(ks.getBitcoin(true), c.bitcoinMain) << c.json;
    // Absent numbers read as 0 and are not an error.
    EXPECT_EQ(ks.version, 0) << c.json;
    EXPECT_EQ(ks.createdAt, 0) << c.json;
    // The addresses alone read the same.
    const KeystoreAddresses alone = KeystoreAddresses::fromJson(Json::parse(c.json));
    EXPECT_EQ(alone.getZorId(), c.zorId) << c.json;
    EXPECT_EQ(alone.getEthereum(), c.ethereum) << c.json;
    EXPECT_EQ(alone.getBitcoin(true), c.bitcoinMain) << c.json;
  }
}

// A list of accounts can be shown even if the encrypted part cannot be read, but faults in the
// addresses themselves still throw.
TEST(KeystoreFromJson, AddressesAloneSkipTheCryptoSectionButNotTheirOwnErrors) {
  // "des" is not a cipher the section accepts, so the full reader fails on the same text that the
  // address reader takes.
  const Json damagedCrypto = Json::parse(R"({"crypto": {"cipher": "des"}, "pubHash": "ab",
      "ethereum": {"address": "7e5f4552091a69125d5dfcb7b8c2659029395bdf"}})");
  EXPECT_THROW(Keystore::fromJson(damagedCrypto), KeystoreError);
  const KeystoreAddresses addresses = KeystoreAddresses::fromJson(damagedCrypto);
  EXPECT_EQ(addresses.pubHash, "ab");
  EXPECT_EQ(addresses.getEthereum(), "0x7e5f4552091a69125d5dfcb7b8c2659029395bdf");

  // In turn: a text where an object is needed, characters outside the Base58 alphabet, and an
  // array in place of the keystore object.
  EXPECT_THROW(KeystoreAddresses::fromJson(Json::parse(R"({"zorId": "0x01"})")), JsonTypeError);
  EXPECT_THROW(KeystoreAddresses::fromJson(Json::parse(R"({"bitcoin": {"address": "0OIl"}})")),
               Base58Error);
  EXPECT_THROW(KeystoreAddresses::fromJson(Json::array()), JsonTypeError);
}

// A record without "crypto" still gets an IV and a salt, so a key can be encrypted into it later.
TEST(KeystoreFromJson, WithoutCryptoGetsAFreshSectionWrittenWithEmptyTexts) {
  const Keystore ks = Keystore::fromJson(Json::parse(R"({"pubHash": "ab"})"));
  EXPECT_EQ(ks.crypto.getCipherParams().iv().size(), 8u);
  EXPECT_EQ(ks.crypto.getKdfParams().salt().size(), 32u);
  const Json written = ks.toJson();
  // The members are written empty instead of being left out, so the section keeps its full shape
  // before any key is stored.
  EXPECT_EQ(written["crypto"]["ciphertext"], "");
  EXPECT_EQ(written["crypto"]["mac"], "");
}

// Every field gets a value of its own, so a member that is lost or swapped on the way shows up in
// the comparison.
TEST(KeystoreFromJson, WrittenFormReadsBackToTheSameKeystore) {
  Keystore ks;
  ks.pubHash = "0502987e630ea7ebb2bf1d84a65a727109385bcf";
  ks.address = kEthereumOfKeyOne;
  ks.zorId = ZorId{"1a2b", 7};
  ks.ethereum = Ethereum::fromPrivateKey(keyOne());
  ks.bitcoin = Bitcoin::fromPrivateKey(keyOne());
  ks.id = "id";
  ks.name = "name";
  ks.role = "role";
  ks.state = "state";
  ks.createdAt = 1700000000123;
  ks.version = 4;

  const Json written = ks.toJson();
  // Collected in a vector because the order of the members is part of the written form; a
  // comparison of JSON objects alone would not state which order is expected.
  std::vector<std::string> keys;
  for (const auto& item : written.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"crypto", "pubHash", "address", "zorId", "ethereum",
                                            "bitcoin", "id", "name", "role", "state", "created_at",
                                            "version"}));
  // Only the main-network Bitcoin address is written; the other is derived.
  EXPECT_EQ(written["bitcoin"].dump(), R"({"address":"1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMH"})");
  EXPECT_EQ(written["zorId"].dump(), R"({"citizenId":"1a2b","accountNum":7})");

  // Goes through text, not just the Json object, so number and string formatting is covered too.
  const Keystore back = Keystore::fromJson(Json::parse(written.dump()));
  EXPECT_EQ(back.toJson(), written);
  // The test-network address was not in the text; it is computed from the main-network one on
  // reading.
  EXPECT_EQ(back.getBitcoin(false), kBitcoinTestOfKeyOne);
  // "1a2b" is padded to 16 digits and 7 becomes 0007. The padding belongs to the getter; the
  // stored citizen id stays short.
  EXPECT_EQ(back.getZorId(), "0x0000000000001a2b0007");
}

TEST(KeystoreFromJson, AbsentSubRecordsAreWrittenAsEmptyObjectsAndReadBack) {
  Keystore ks;
  const Json written = ks.toJson();
  EXPECT_EQ(written["zorId"], Json::object());
  EXPECT_EQ(written["ethereum"], Json::object());
  EXPECT_EQ(written["bitcoin"], Json::object());
  const Keystore back = Keystore::fromJson(written);
  EXPECT_FALSE(back.bitcoin.has_value());
  EXPECT_EQ(back.getBitcoin(true), "");
  // The identity was absent before writing, but its empty object reads back as one with zero
  // fields, so the getter now gives 20 zeros and not "0x". The Bitcoin record above stays absent.
  EXPECT_EQ(back.getZorId(), "0x00000000000000000000");
}

// Three groups of faults with three exception types: a JSON value of the wrong type, a Bitcoin
// text that does not decode to an address, and an incomplete crypto section.
TEST(KeystoreFromJson, RefusesWrongTypesAndBadBitcoinAddresses) {
  enum Kind { WrongType, BadAddress, BadSection };
  struct Case {
    const char* json;
    Kind kind;
  };
  // 18446744073709551615 is 2^64 - 1, a whole number too large for the field; it is reported as a
  // wrong type and not wrapped to another value. The last case names a valid cipher but lacks the
  // rest of the section.
  const Case cases[] = {
      {R"({"created_at": "1700000000000"})", WrongType},
      {R"({"version": 4.5})", WrongType},
      {R"({"version": 18446744073709551615})", WrongType},
      {R"({"pubHash": 5})", WrongType},
      {R"({"name": ["a"]})", WrongType},
      {R"({"zorId": []})", WrongType},
      {R"({"zorId": {"accountNum": "1"}})", WrongType},
      {R"({"zorId": {"citizenId": 1}})", WrongType},
      {R"({"ethereum": "0xabc"})", WrongType},
      {R"({"bitcoin": {"address": 5}})", WrongType},
      {R"({"crypto": "x"})", WrongType},
      {R"({"bitcoin": {"address": "1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAM0"}})", BadAddress},  // "0"
      {R"({"bitcoin": {"address": "1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMJ"}})", BadAddress},  // check
      {R"({"bitcoin": {"address": "KwDiBf89QgGbjEhKnhXJuH7LrciVrZi3qYjgd9M7rFU73sVHnoWn"}})",
       BadAddress},  // a WIF, not an address
      {R"({"crypto": {"cipher": "aes-128-ctr"}})", BadSection},
  };
  for (const Case& c : cases) {
    const Json json = Json::parse(c.json);
    switch (c.kind) {
      case WrongType:
        EXPECT_THROW(Keystore::fromJson(json), JsonTypeError) << c.json;
        break;
      case BadAddress:
        EXPECT_THROW(Keystore::fromJson(json), Base58Error) << c.json;
        break;
      case BadSection:
        EXPECT_THROW(Keystore::fromJson(json), KeystoreError) << c.json;
        break;
    }
  }
  // "0OIl" consists of the four characters Base58 leaves out because they are easily confused. The
  // message is checked here, the table above checks only the type.
  try {
    (void)Keystore::fromJson(Json::parse(R"({"bitcoin": {"address": "0OIl"}})"));
    ADD_FAILURE() << "read an address with characters outside the alphabet";
  } catch (const Base58Error& e) {
    EXPECT_STREQ(e.what(), "Invalid character for Base58Check");
  }
  // Read on its own, a Bitcoin record must have an address. Keystore::fromJson is more lenient and
  // takes an empty "bitcoin" object as no record at all.
  EXPECT_THROW(Bitcoin::fromJson(Json::object()), KeystoreError);
}

TEST(KeystoreCheckPrivateKey, AcceptsOnlyTheKeyOfThePublicKeyHash) {
  Keystore ks;
  // The hash is matched without regard to letter case or a leading "0x".
  ks.pubHash = "0x0502987E630EA7EBB2BF1D84A65A727109385BCF";  // key 1, as a server might write it
  EXPECT_NO_THROW(ks.checkPrivateKey(keyOne()));

  Bytes two(32, 0);
  two[31] = 2;
  // Key 2 is valid but has another hash. The other three are no private keys at all: empty, zero,
  // and a number above the order of the curve. All four must give the same KeystoreError, not an
  // error from the key-pair code.
  for (const Bytes& wrong : {two, Bytes{}, Bytes(32, 0), Bytes(32, 0xff)}) {
    try {
      ks.checkPrivateKey(wrong);
      // Fails the test if the check returns normally; EXPECT_THROW would not let the message be
      // compared.
      ADD_FAILURE() << "accepted " << chain::hex::encode(wrong);
    } catch (const KeystoreError& e) {
      EXPECT_STREQ(e.what(), "private key does not match pubHash.");
    }
  }
  // Without a stored hash there is nothing to compare with, so even the right key is refused.
  ks.pubHash = "";
  EXPECT_THROW(ks.checkPrivateKey(keyOne()), KeystoreError);
}

}  // namespace
}  // namespace zw::keystore
