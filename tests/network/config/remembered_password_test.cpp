/*
 * Checks that a password registered against a keystore is kept encrypted and can be recalled, and
 * that a failed attempt drops what was kept. Registering splits the secret in two: an encrypted
 * section goes to the preferences under "crypto", and the hex key that opens it goes to the secret
 * store under "authentication". A probe hands back the key, and a recall uses that key on the
 * section. The tests damage one half or the other and then look in both places. Preferences and
 * store are fresh for each test, while two keystores are built once and shared by the suite.
 */
#include "network/config/remembered_password.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"
#include "common/secure_memory.h"
#include "keystore/key_derivation_method.h"
#include "keystore/scrypt_kdf_params.h"
#include "support/fake_secret_store.h"
#include "support/temp_dir.h"

namespace zw::config {
namespace {

using Registration = RememberedPassword::Registration;

// A keystore that only the password opens: the cipher asks nothing more of
// the wallet's first keystore.
keystore::Keystore lockedWith(const std::string& password, uint8_t fill) {
  // The private key is 32 copies of one byte, since the tests look only at whether the password
  // opens the keystore. The get() waits for the asynchronous derivation to finish. The derived key
  // opens the keystore without the password, so it is wiped before returning.
  keystore::Keystore keystore;
  keystore.crypto = keystore::Crypto::newInstance();
  chain::Bytes derived = keystore.crypto.asyncDeriveKey(password).get();
  keystore.crypto.encryptPrivateKey(derived, chain::Bytes(32, fill));
  secureWipe(derived);
  return keystore;
}

class RememberedPasswordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Scrypt is slow by design, so both keystores are made at a reduced cost. The setting is
    // static and would reach later suites in the same process, so both must be created before the
    // standard cost is put back below.
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    first_ = std::make_unique<keystore::Keystore>(lockedWith("비밀-Pass 1", 1));
    second_ = std::make_unique<keystore::Keystore>(lockedWith("other pass", 2));
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  }
  static void TearDownTestSuite() {
    // Static members outlive the suite, so the keystores are released here instead of at program
    // exit.
    first_.reset();
    second_.reset();
  }

  RememberedPasswordTest()
      : preferences_(std::make_shared<SharedPreferences>(dir_.path() / "prefs.json")),
        store_(std::make_shared<testing::FakeSecretStore>()),
        remembered_(preferences_, store_) {}

  // The order of these members matters: the preferences file lies inside dir_, and remembered_ is
  // built from the two pointers. Destruction runs the other way, so the folder goes last.
  zw::testing::TempDir dir_;
  std::shared_ptr<SharedPreferences> preferences_;
  std::shared_ptr<testing::FakeSecretStore> store_;
  RememberedPassword remembered_;
  // Shared by the whole suite, so a test must leave them unchanged or it would affect the tests
  // after it.
  static inline std::unique_ptr<keystore::Keystore> first_;
  static inline std::unique_ptr<keystore::Keystore> second_;
};

TEST_F(RememberedPasswordTest, ARegisteredPasswordComesBackByteForByte) {
  // With an empty store there is no key to give, but the probe still leaves an entry under "temp",
  // which shows that the store was really written to.
  EXPECT_EQ(remembered_.probe(), std::nullopt);
  EXPECT_EQ(store_->values.at("temp"), "") << "the probe entry is written";
  ASSERT_EQ(remembered_.remember("비밀-Pass 1", *first_), Registration::Remembered);

  const std::string key = store_->values.at("authentication");
  // 64 lowercase hex digits are a key of 32 bytes.
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  const auto section = zw::Json::parse(*preferences_->getString("crypto"));
  EXPECT_NO_THROW(keystore::Crypto::fromJson(section));
  // The search is for the ASCII part of the password, because JSON may escape the Korean letters
  // and a search for those could miss them.
  EXPECT_EQ(preferences_->getString("crypto")->find("Pass"), std::string::npos)
      << "the password is not kept in the clear";

  EXPECT_EQ(remembered_.probe(), key);
  EXPECT_EQ(remembered_.recall(key), "비밀-Pass 1");
}

// Values written by an earlier build of the wallet (the file's "source" says
// how they were made) still give the password back: the section's format
// and the key's use are kept.
TEST_F(RememberedPasswordTest, AValueStoredByAnEarlierBuildIsStillRecalled) {
  // ZW_SOURCE_DIR has to name the root of the source tree when the test runs.
  std::ifstream in(std::string(std::getenv("ZW_SOURCE_DIR")) +
                   "/tests/network/testdata/remembered_password.json");
  ASSERT_TRUE(in) << "the fixture is missing";
  const auto stored = zw::Json::parse(in);
  // The fixture holds the section as a string of JSON text, not as a nested object, so it goes
  // into the preferences exactly as it was written.
  preferences_->setString("crypto", stored.at("crypto").get<std::string>());
  store_->values["authentication"] = stored.at("authentication").get<std::string>();
  EXPECT_EQ(remembered_.probe(), stored.at("authentication").get<std::string>());
  EXPECT_EQ(remembered_.recall(stored.at("authentication").get<std::string>()),
            stored.at("password").get<std::string>());
}

TEST_F(RememberedPasswordTest, AWrongPasswordForgetsWhatWasRemembered) {
  // A valid registration comes first, so that the checks below show existing values being removed
  // rather than never written.
  ASSERT_EQ(remembered_.remember("비밀-Pass 1", *first_), Registration::Remembered);
  // The password of another keystore does not open the first.
  EXPECT_EQ(remembered_.remember("other pass", *first_), Registration::WrongPassword);
  EXPECT_FALSE(preferences_->containsKey("crypto"));
  EXPECT_EQ(store_->values.count("authentication"), 0u);
  // The same password is accepted for the keystore it belongs to, so the refusal above leaves
  // nothing behind that blocks a new registration.
  EXPECT_EQ(remembered_.remember("other pass", *second_), Registration::Remembered);
}

TEST_F(RememberedPasswordTest, ARecallThatCannotDecryptForgetsBothValues) {
  // Each damage function may change the preferences, and it returns the key that is then given to
  // recall. This lets one table spoil either half: cutting 64 digits to 62 leaves 31 bytes, while
  // reversing the digits keeps a well-formed key of the right length with another value.
  const struct {
    const char* name;
    std::function<std::string(SharedPreferences&, const std::string& key)> damage;
  } cases[] = {
      {"no crypto preference",
       [](SharedPreferences& preferences, const std::string& key) {
         preferences.remove("crypto");
         return key;
       }},
      {"a key of 31 bytes",
       [](SharedPreferences&, const std::string& key) { return key.substr(0, 62); }},
      {"another key (bad padding)",
       [](SharedPreferences&, const std::string& key) {
         return std::string(key.rbegin(), key.rend());
       }},
      {"a key that is not hex",
       [](SharedPreferences&, const std::string&) { return std::string(64, 'z'); }},
      {"a section that is not JSON",
       [](SharedPreferences& preferences, const std::string& key) {
         preferences.setString("crypto", "{");
         return key;
       }},
  };
  for (const auto& c : cases) {
    // Registered anew in every round, because the failed recall of the round before has removed
    // both values.
    ASSERT_EQ(remembered_.remember("비밀-Pass 1", *first_), Registration::Remembered) << c.name;
    const std::string key = c.damage(*preferences_, store_->values.at("authentication"));
    EXPECT_EQ(remembered_.recall(key), std::nullopt) << c.name;
    EXPECT_FALSE(preferences_->containsKey("crypto")) << c.name;
    EXPECT_EQ(store_->values.count("authentication"), 0u) << c.name;
  }
}

TEST_F(RememberedPasswordTest, BytesThatAreNotUtf8AreNotRecalled) {
  ASSERT_EQ(remembered_.remember("비밀-Pass 1", *first_), Registration::Remembered);
  const std::string keyHex = store_->values.at("authentication");
  auto section = zw::Json::parse(*preferences_->getString("crypto"));
  const keystore::Crypto parsed = keystore::Crypto::fromJson(section);
  const chain::Bytes& iv8 = parsed.getCipherParams().iv();
  // The IV is the stored bytes reversed, followed by the stored bytes: 01 02 would become 02 01 01
  // 02. It must match what recall builds, or the test would meet a decryption failure instead of
  // the check on the text.
  chain::Bytes iv(iv8.rbegin(), iv8.rend());
  iv.insert(iv.end(), iv8.begin(), iv8.end());
  // The bytes ff and fe occur nowhere in valid UTF-8, so a correct decryption still gives no
  // usable password.
  const chain::Bytes broken = {0xff, 0xfe, 'a'};
  section["ciphertext"] = chain::hex::encode(
      keystore::KeyDerivationMethod::encrypt(chain::hex::decode(keyHex), iv, broken));
  preferences_->setString("crypto", section.dump());
  EXPECT_EQ(remembered_.recall(keyHex), std::nullopt);
  EXPECT_FALSE(preferences_->containsKey("crypto"));
}

TEST_F(RememberedPasswordTest, WithoutAStoreNothingIsProbedAndNothingRecalled) {
  // A null store is allowed. Registration still checks the password and reports success, but no
  // key can be probed afterwards, and even a well-formed key of 64 digits recalls nothing.
  RememberedPassword none(preferences_, nullptr);
  EXPECT_EQ(none.probe(), std::nullopt);
  EXPECT_EQ(none.remember("비밀-Pass 1", *first_), Registration::Remembered);
  EXPECT_EQ(none.recall(std::string(64, '1')), std::nullopt);
}

TEST_F(RememberedPasswordTest, AFailingStoreFailsTheProbe) {
  // A store that fails must be told apart from one that is empty, which gives nullopt, so the
  // error passes through to the caller.
  store_->failing = true;
  EXPECT_THROW(remembered_.probe(), std::runtime_error);
}

}  // namespace
}  // namespace zw::config
