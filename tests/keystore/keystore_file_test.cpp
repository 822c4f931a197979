// Keystores as files: a golden file made without this code, and a keystore
// created, written, read back, verified, renewed and decrypted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "chain_client/crypto/ec_key_pair.h"
#include "cheap_scrypt.h"
#include "keystore/keystore_error.h"
#include "keystore/keystores.h"
#include "keystore/test_keys.h"

namespace zw::keystore {
namespace {

std::string readTestData(const std::string& name) {
  const char* root = std::getenv("ZW_SOURCE_DIR");
  if (root == nullptr) throw std::runtime_error("ZW_SOURCE_DIR is not set");
  std::ifstream in(std::string(root) + "/tests/keystore/testdata/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("missing test data " + name);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// golden_keystore.json: written by testdata/make_golden_keystore.py with
// Python's hashlib (scrypt, SHA3-256) and the openssl tool (AES-128-CTR), for
// private key 1 under the password "golden pässword" (UTF-8).
TEST(GoldenKeystore, OpensWithItsPasswordAndKeepsEveryField) {
  const std::string text = readTestData("golden_keystore.json");
  const Keystores list = Keystores::fromJsonString(text);
  ASSERT_EQ(list.length(), 1u);
  const Keystore& ks = list[0];

  EXPECT_EQ(ks.getZorId(), "0x1a2b3c4d5e6f70810003");
  EXPECT_EQ(ks.getEthereum(), "0x7e5f4552091a69125d5dfcb7b8c2659029395bdf");
  EXPECT_EQ(ks.getBitcoin(true), "1BgGZ9tcN4rm9KBzDn7KprQz87SZ26SAMH");
  EXPECT_EQ(ks.getBitcoin(false), "mrCDrCybB6J1vRfbwM5hemdJz73FwDBC8r");
  EXPECT_EQ(ks.createdAt, 1700000000000);
  EXPECT_EQ(ks.version, 4);

  EXPECT_TRUE(ks.crypto.asyncVerify("golden pässword").get());
  EXPECT_FALSE(ks.crypto.asyncVerify("golden password").get());
  const Bytes key = ks.crypto.asyncRestoreKey("golden pässword").get();
  EXPECT_EQ(key, keyOne());
  EXPECT_NO_THROW(ks.checkPrivateKey(key));
  // The public-key hash the script computed is the one the key pair gives.
  EXPECT_EQ(chain::hex::encode(chain::ECKeyPair(key).pubKeyHash()), ks.pubHash);

  // Written back in the same key order with the same values.
  EXPECT_EQ(ks.toJson().dump(), Json::parse(text).dump());
}

class KeystoreFile : public CheapScrypt {};

TEST_F(KeystoreFile, CreatedKeystoreRoundTripsThroughVerifyRenewAndDecrypt) {
  // Made as key creation makes one.
  const chain::ECKeyPair pair = chain::ECKeyPair::generatePair();
  const Bytes& privateKey = pair.privateKey32();
  Keystore created;
  created.pubHash = chain::hex::encode(pair.pubKeyHash());
  created.ethereum = Ethereum::fromPrivateKey(privateKey);
  created.bitcoin = Bitcoin::fromPrivateKey(privateKey);
  created.address = created.ethereum->address;
  created.zorId = ZorId{"00000000000000ab", 1};
  created.id = "3b241101-e2bb-4255-8caf-4136c566a962";
  created.name = "wallet";
  created.createdAt = 1700000000000;
  created.version = 4;
  const Bytes derived = created.crypto.asyncDeriveKey("first password").get();
  created.crypto.encryptPrivateKey(derived, privateKey);

  const std::string file = Json::array({created.toJson()}).dump();
  Keystores read = Keystores::fromJsonString(file);
  ASSERT_EQ(read.length(), 1u);
  Keystore& ks = read[0];
  EXPECT_EQ(ks.toJson(), created.toJson());

  EXPECT_TRUE(ks.crypto.asyncVerify("first password").get());
  EXPECT_FALSE(ks.crypto.asyncVerify("second password").get());

  ks.crypto.asyncRenewKey("first password", "second password").get();
  const Keystores renewed = Keystores::fromJsonString(read.toJson().dump());
  const Keystore& after = renewed[0];
  EXPECT_FALSE(after.crypto.asyncVerify("first password").get());
  EXPECT_TRUE(after.crypto.asyncVerify("second password").get());

  // Unlocking as a send does it: derive, check the MAC, decrypt, check the key.
  const Bytes key = after.crypto.asyncDeriveKey("second password").get();
  ASSERT_TRUE(after.crypto.verifyWithKdf(key));
  const Bytes decrypted = after.crypto.asyncDecrypt(key).get();
  EXPECT_EQ(decrypted, privateKey);
  EXPECT_NO_THROW(after.checkPrivateKey(decrypted));
  // Everything but the crypto section is unchanged.
  Json before = created.toJson();
  Json now = after.toJson();
  before.erase("crypto");
  now.erase("crypto");
  EXPECT_EQ(now, before);
}

TEST_F(KeystoreFile, KeystoreWhosePublicDataBelongsToAnotherKeyIsCaught) {
  const chain::ECKeyPair mine = chain::ECKeyPair::generatePair();
  const chain::ECKeyPair other = chain::ECKeyPair::generatePair();
  Keystore ks;
  ks.pubHash = chain::hex::encode(mine.pubKeyHash());
  const Bytes derived = ks.crypto.asyncDeriveKey("pw").get();
  ks.crypto.encryptPrivateKey(derived, other.privateKey32());

  const Bytes key = ks.crypto.asyncRestoreKey("pw").get();
  try {
    ks.checkPrivateKey(key);
    ADD_FAILURE() << "a key of another wallet passed";
  } catch (const KeystoreError& e) {
    EXPECT_STREQ(e.what(), "private key does not match pubHash.");
  }
}

}  // namespace
}  // namespace zw::keystore
