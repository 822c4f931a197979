// The calls that keep a private key inside the keystore library: making a
// keystore from a new or given key, exporting its WIF, and the synchronous
// forms of derive, verify and restore; and the kinds their failures carry.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "chain_client/crypto/ec_key_pair.h"
#include "cheap_scrypt.h"
#include "keystore/bitcoin_wif_tools.h"
#include "keystore/key_export.h"
#include "keystore/keystore_error.h"
#include "keystore/keystores.h"
#include "keystore/new_key.h"

namespace zw::keystore {
namespace {

using chain::hex::decode;
using chain::hex::encode;

// The password that opens every keystore sealed in these tests; "wrong" stands for any other one.
constexpr const char* kPassword = "correct horse";
// A private key of 32 bytes in hex. Tests decode it afresh wherever they need the expected bytes,
// because NewKey::fromPrivateKey overwrites the buffer it is given.
const std::string kKeyHex = "c87509a1c067bbde78beb793e6fa76530b6382a4c0241e5e4a9ec0a0f44dc0d3";

// Runs the action and hands back the kind of the KeystoreError it threw, so a test can compare
// kinds instead of message texts. An exception of another type is not caught here and ends the
// test as a failure.
KeystoreError::Kind kindOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const KeystoreError& e) {
    return e.kind();
  }
  // Reached only when nothing was thrown. The failure must be recorded here, because the value
  // returned below is itself a real kind: a test that expects UnsupportedOperation would otherwise
  // pass on an action that did not throw.
  ADD_FAILURE() << "no KeystoreError";
  return KeystoreError::Kind::UnsupportedOperation;
}

// The base fixture lowers the scrypt cost to kCheap, so that tests which derive several keys stay
// quick.
class KeySafeTest : public CheapScrypt {};

// Seals a known key and compares each public field with a value worked out from the key pair
// directly, then sends the keystore through its text form and opens it again.
TEST_F(KeySafeTest, SealedGivenKeyIsTheKeystoreKeyCreationMakes) {
  // A named buffer, not a temporary, since the call writes zeros into it once the key is taken
  // over.
  Bytes given = decode(kKeyHex);
  const NewKey key = NewKey::fromPrivateKey(given);
  EXPECT_EQ(given, Bytes(32, 0)) << "the caller's copy is wiped";

  // Decoded again from the hex: `given` holds only zeros by now and would not be a valid key.
  const chain::ECKeyPair pair(decode(kKeyHex));
  EXPECT_EQ(key.pubHash(), encode(pair.pubKeyHash()));
  EXPECT_EQ(key.ethereumAddress(), encode(pair.address()));

  // The account id is "0x" and 20 hex digits: the first 16 are the citizen id, the last 4 the
  // account number. Here 00000000000a11ce and 00ff, so the account number is 255.
  KeystoreProfile profile;
  profile.accountId = "0x00000000000a11ce00ff";
  profile.name = "savings";
  profile.role = "user";
  profile.state = "0x";
  profile.createdAt = 1706745599000;
  const Keystore keystore = key.seal(kPassword, profile);

  EXPECT_EQ(keystore.pubHash, encode(pair.pubKeyHash()));
  EXPECT_EQ(keystore.address, encode(pair.address()));
  EXPECT_EQ(keystore.getEthereum(), "0x" + encode(pair.address()));
  EXPECT_EQ(keystore.getZorId(), "0x00000000000a11ce00ff");
  ASSERT_TRUE(keystore.zorId);
  EXPECT_EQ(keystore.zorId->citizenId, "00000000000a11ce");
  EXPECT_EQ(keystore.zorId->accountNum, 255);
  // No Bitcoin address is in the profile; sealing derives it from the private key, as it does the
  // hash and the Ethereum address.
  EXPECT_EQ(keystore.getBitcoin(true), Bitcoin::fromPrivateKey(decode(kKeyHex)).getMainNet());
  EXPECT_EQ(keystore.name, "savings");
  EXPECT_EQ(keystore.role, "user");
  EXPECT_EQ(keystore.state, "0x");
  EXPECT_EQ(keystore.createdAt, 1706745599000);
  EXPECT_EQ(keystore.version, 4);
  // The form of a random (version 4) UUID: the third group starts with 4 and the fourth with 8, 9,
  // a or b.
  EXPECT_TRUE(std::regex_match(
      keystore.id,
      std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << keystore.id;
  // Shows that sealing took the lowered cost of the fixture, and that the cost is stored in the
  // section, where a later reader finds it.
  EXPECT_EQ(keystore.crypto.getKdfParams().n(), kCheap.n);

  // It survives the file format and opens with the password only.
  const Keystore read = Keystores::fromJsonString(keystore.toJson().dump())[0];
  // Comparing the JSON forms covers every written member at once, the salt, IV and MAC included.
  EXPECT_EQ(read.toJson(), keystore.toJson());
  EXPECT_EQ(read.crypto.restoreKey(kPassword), decode(kKeyHex));
  // Decrypting proves only that the password fits; this check ties the restored key to the stored
  // public-key hash.
  EXPECT_NO_THROW(read.checkPrivateKey(read.crypto.restoreKey(kPassword)));
  EXPECT_FALSE(read.crypto.verify("wrong"));
}

// The address shown to a user before sealing has to be the one later stored, also for keys whose
// coordinates begin with a zero byte.
TEST_F(KeySafeTest, EthereumAddressBeforeSealingIsTheOneTheKeystoreGets) {
  // Addresses worked out apart from this library (secp256k1 and Keccak-256
  // written out in plain Python integers): key 1 gives the published one;
  // the public key of 0x99 has an X and that of 0x7a a Y beginning with a
  // zero byte, which the Ethereum address keeps.
  const std::vector<std::pair<uint8_t, std::string>> table = {
      {0x01, "7e5f4552091a69125d5dfcb7b8c2659029395bdf"},
      {0x99, "2798ba84d7830c5f60d750f37f87d93277106905"},
      {0x7a, "872917cec8992487651ee633dba73bd3a9dca309"},
  };
  for (const auto& [last, address] : table) {
    // Built anew in each round, as the buffer is wiped by the call. Only the last byte is set, so
    // 0x99 stands for the private key 153.
    Bytes given(32, 0);
    given[31] = last;
    const NewKey key = NewKey::fromPrivateKey(given);
    EXPECT_EQ(key.ethereumAddress(), address) << int(last);
    EXPECT_EQ(key.seal(kPassword, {}).address, address) << int(last);
  }
}

// An empty profile must still give a complete keystore: the id and the creation time are filled
// in, while the citizen identity stays absent.
TEST_F(KeySafeTest, GeneratedKeysAreNewEachTimeAndTheProfileDefaultsFillIn) {
  // Taken before the first key is made, in milliseconds like createdAt, so it is a lower bound for
  // all three keystores.
  const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  // Sets drop duplicates, so a size of 3 after three rounds means that no hash and no id came up
  // twice.
  std::set<std::string> hashes;
  std::set<std::string> ids;
  for (int i = 0; i < 3; ++i) {
    const NewKey key = NewKey::generate();
    const Keystore keystore = key.seal(kPassword, {});
    EXPECT_EQ(keystore.pubHash, key.pubHash());
    EXPECT_FALSE(keystore.zorId) << "no account id, no citizen identity";
    EXPECT_EQ(keystore.getZorId(), "0x");
    EXPECT_GE(keystore.createdAt, before);
    EXPECT_NO_THROW(keystore.checkPrivateKey(keystore.crypto.restoreKey(kPassword)));
    hashes.insert(keystore.pubHash);
    ids.insert(keystore.id);
  }
  EXPECT_EQ(hashes.size(), 3u);
  EXPECT_EQ(ids.size(), 3u);
}

// Bad input is refused with std::invalid_argument, not KeystoreError: the caller passed something
// unusable, and no keystore is made.
TEST_F(KeySafeTest, SealingRefusesWhatWouldMakeAKeystoreNobodyCanUse) {
  const NewKey key = NewKey::generate();
  EXPECT_THROW(key.seal("", {}), std::invalid_argument);
  // One digit too few (19); 22 digits without "0x", which is the right total length; a "g" that is
  // not hex; and two digits too many (22).
  for (const char* accountId : {"0x00000000000a11ce00f", "00000000000a11ce00ff00",
                                "0x00000000000a11ce00fg", "0x00000000000a11ce00ff00"}) {
    KeystoreProfile profile;
    profile.accountId = accountId;
    EXPECT_THROW(key.seal(kPassword, profile), std::invalid_argument) << accountId;
  }
  // Zero is outside the range of secp256k1 private keys, which starts at 1, although the length of
  // 32 bytes is right.
  Bytes notAKey(32, 0);
  EXPECT_THROW(NewKey::fromPrivateKey(notAKey), std::invalid_argument);
}

// The export needs the keystore and its password, and has to give the same text as encoding the
// raw key for the chosen network.
TEST_F(KeySafeTest, WifExportOpensTheKeystoreAndGivesTheKeyOfEitherNetwork) {
  Bytes given = decode(kKeyHex);
  const Keystore keystore = NewKey::fromPrivateKey(given).seal(kPassword, {});
  EXPECT_EQ(KeyExport::wif(keystore, kPassword, true),
            BitcoinWifTools::wifFromPrivateKey(decode(kKeyHex), true));
  EXPECT_EQ(KeyExport::wif(keystore, kPassword, false),
            BitcoinWifTools::wifFromPrivateKey(decode(kKeyHex), false));
  EXPECT_EQ(BitcoinWifTools::wifToPrivateKey(KeyExport::wif(keystore, kPassword, true)),
            decode(kKeyHex));

  EXPECT_EQ(kindOf([&] { (void)KeyExport::wif(keystore, "wrong", true); }),
            KeystoreError::Kind::WrongPassword);
  // Public data of another key: the section opens, but its key is not this
  // keystore's and is not exported.
  Keystore foreign = keystore;
  // Only the hash in the copy changes; the crypto section still belongs to the first key and opens
  // with kPassword. The error must therefore come from comparing the decrypted key with pubHash.
  foreign.pubHash = NewKey::generate().pubHash();
  EXPECT_EQ(kindOf([&] { (void)KeyExport::wif(foreign, kPassword, true); }),
            KeystoreError::Kind::KeyMismatch);
}

// Both forms work on one Crypto object, so they share its salt, IV and cost and must give
// identical bytes.
TEST_F(KeySafeTest, SynchronousFormsAgreeWithTheFutureReturningOnes) {
  Bytes given = decode(kKeyHex);
  const Keystore keystore = NewKey::fromPrivateKey(given).seal(kPassword, {});
  const Crypto& crypto = keystore.crypto;
  EXPECT_EQ(crypto.deriveKey(kPassword), crypto.asyncDeriveKey(kPassword).get());
  EXPECT_TRUE(crypto.verify(kPassword));
  EXPECT_EQ(crypto.verify("wrong"), crypto.asyncVerify("wrong").get());
  EXPECT_EQ(crypto.restoreKey(kPassword), crypto.asyncRestoreKey(kPassword).get());
  const Bytes derived = crypto.deriveKey(kPassword);
  EXPECT_EQ(crypto.decrypt(derived), crypto.asyncDecrypt(derived).get());
  EXPECT_EQ(crypto.decrypt(derived), decode(kKeyHex));

  // The same failures, with their kinds.
  EXPECT_EQ(kindOf([&] { (void)crypto.restoreKey("wrong"); }), KeystoreError::Kind::WrongPassword);
  // The asynchronous error arrives through get(), so the future has to be read inside the action
  // for kindOf to see it.
  EXPECT_EQ(kindOf([&] { (void)crypto.asyncRestoreKey("wrong").get(); }),
            KeystoreError::Kind::WrongPassword);
  // A new section has a salt but no ciphertext. Even verify, which otherwise answers false for a
  // bad password, throws here, because there is nothing to check the password against.
  const Crypto empty = Crypto::newInstance();
  EXPECT_EQ(kindOf([&] { (void)empty.verify(kPassword); }), KeystoreError::Kind::InvalidCiphertext);
  EXPECT_EQ(kindOf([&] { (void)empty.restoreKey(kPassword); }),
            KeystoreError::Kind::InvalidCiphertext);
}

// One text, two kinds: a section without a MAC is damaged, a MAC that
// refuses the password is the user's mistake.
TEST_F(KeySafeTest, FailuresCarryTheKindOfWhatHappened) {
  Bytes given = decode(kKeyHex);
  const Keystore keystore = NewKey::fromPrivateKey(given).seal(kPassword, {});
  const Json whole = keystore.toJson();
  struct Case {
    const char* name;
    std::function<void(Json&)> change;
    KeystoreError::Kind kind;
  };
  // Each change damages one member of a sealed keystore, so the kind can come from that member
  // alone. An n of 3 is refused because scrypt needs a power of two; "pbkdf2" counts as a missing
  // KDF.
  const std::vector<Case> cases = {
      {"no cipher", [](Json& j) { j["crypto"].erase("cipher"); },
       KeystoreError::Kind::MissingCipher},
      {"no iv", [](Json& j) { j["crypto"]["cipherparams"].erase("iv"); },
       KeystoreError::Kind::InvalidIv},
      {"other kdf", [](Json& j) { j["crypto"]["kdf"] = "pbkdf2"; },
       KeystoreError::Kind::MissingKdf},
      {"n of 3", [](Json& j) { j["crypto"]["kdfparams"]["n"] = 3; },
       KeystoreError::Kind::InvalidKdfParams},
      {"no salt", [](Json& j) { j["crypto"]["kdfparams"].erase("salt"); },
       KeystoreError::Kind::InvalidSalt},
      {"no ciphertext", [](Json& j) { j["crypto"].erase("ciphertext"); },
       KeystoreError::Kind::InvalidCiphertext},
      {"no mac", [](Json& j) { j["crypto"].erase("mac"); }, KeystoreError::Kind::InvalidMac},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    Json json = whole;
    c.change(json);
    EXPECT_EQ(kindOf([&] { (void)Keystore::fromJson(json); }), c.kind) << c.name;
  }
  EXPECT_EQ(kindOf([] {
              (void)Bitcoin::fromJson(Json{{"mainnet", "1"}});
            }),
            KeystoreError::Kind::InvalidBitcoinAddress);
  // The message names the MAC although the kind is WrongPassword; callers that must tell a
  // mistyped password from a damaged file have to look at the kind.
  std::string text;
  try {
    (void)keystore.crypto.restoreKey("wrong");
  } catch (const KeystoreError& e) {
    text = e.what();
  }
  EXPECT_EQ(text, "invalid mac.");

  // An empty list refuses add as well, so the refusal does not depend on what the list holds.
  Keystores list = Keystores::fromJsonString("[]");
  EXPECT_EQ(kindOf([&] { list.add(keystore); }), KeystoreError::Kind::UnsupportedOperation);
}

}  // namespace
}  // namespace zw::keystore
