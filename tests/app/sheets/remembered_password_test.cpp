/*
 * Checks that a password can be kept encrypted and brought back later. Registering verifies the
 * password against a keystore, then splits the result: the encrypted section goes to the
 * preferences under "crypto" and the hex key to the secret store under "authentication". Probing
 * yields the key and recalling uses it to decrypt the section, so neither half is enough alone.
 * The tests change one half or the key between these steps and expect a failed recall to clear
 * what was kept.
 */
#include "sheets/remembered_password.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "chain_client/utils/hex.h"
#include "keystore/key_derivation_method.h"
#include "sheets/fake_device.h"
#include "support/app_test_support.h"
#include "temp_dir.h"
#include "wallet_test_support.h"

namespace zw::sheets {
namespace {

using Registration = RememberedPassword::Registration;

class RememberedPasswordTest : public ::testing::Test {
 protected:
  // Key derivation is slow by design, so both keystores are made once for the suite and at a low
  // scrypt cost. The cost is a process-wide setting, so it goes back to the standard value before
  // other tests run.
  static void SetUpTestSuite() {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    first_ = std::make_unique<keystore::Keystore>(
        wallet::testing::makeKeystore(wallet::testing::testPrivateKey(1), "비밀-Pass 1"));
    second_ = std::make_unique<keystore::Keystore>(
        wallet::testing::makeKeystore(wallet::testing::testPrivateKey(2), "other pass"));
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  }
  static void TearDownTestSuite() {
    first_.reset();
    second_.reset();
  }

  RememberedPasswordTest()
      : preferences_(std::make_shared<config::SharedPreferences>(dir_.path() / "prefs.json")),
        store_(std::make_shared<testing::FakeSecretStore>()),
        remembered_(preferences_, store_) {}

  // Members are built in declaration order and each later one uses an earlier one: the preferences
  // file lies in the directory, and the object under test takes both the preferences and the
  // store.
  wallet::testing::TempDir dir_;
  std::shared_ptr<config::SharedPreferences> preferences_;
  std::shared_ptr<testing::FakeSecretStore> store_;
  RememberedPassword remembered_;
  static inline std::unique_ptr<keystore::Keystore> first_;
  static inline std::unique_ptr<keystore::Keystore> second_;
};

TEST_F(RememberedPasswordTest, ARegisteredPasswordComesBackByteForByte) {
  EXPECT_EQ(remembered_.probe(), std::nullopt);
  EXPECT_EQ(store_->values.at("temp"), "") << "the probe entry is written";
  ASSERT_EQ(remembered_.remember("비밀-Pass 1", *first_), Registration::Remembered);

  const std::string key = store_->values.at("authentication");
  EXPECT_EQ(key.size(), 64u);
  EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
  const auto section = zw::Json::parse(*preferences_->getString("crypto"));
  EXPECT_NO_THROW(keystore::Crypto::fromJson(section));
  // The search uses the ASCII part of the password, because a JSON writer may escape the Korean
  // letters and hide them from a plain text search.
  EXPECT_EQ(preferences_->getString("crypto")->find("Pass"), std::string::npos)
      << "the password is not kept in the clear";

  EXPECT_EQ(remembered_.probe(), key);
  EXPECT_EQ(remembered_.recall(key), "비밀-Pass 1");
}

TEST_F(RememberedPasswordTest, AWrongPasswordForgetsWhatWasRemembered) {
  ASSERT_EQ(remembered_.remember("비밀-Pass 1", *first_), Registration::Remembered);
  // The password of another keystore does not open the first.
  EXPECT_EQ(remembered_.remember("other pass", *first_), Registration::WrongPassword);
  EXPECT_FALSE(preferences_->containsKey("crypto"));
  EXPECT_EQ(store_->values.count("authentication"), 0u);
  EXPECT_EQ(remembered_.remember("other pass", *second_), Registration::Remembered);
}

TEST_F(RememberedPasswordTest, ARecallThatCannotDecryptForgetsBothValues) {
  const struct {
    const char* name;
    // Returns the key to recall with, so a case can spoil either the preferences or the key
    // itself.
    std::function<std::string(config::SharedPreferences&, const std::string& key)> damage;
  } cases[] = {
      {"no crypto preference",
       [](config::SharedPreferences& preferences, const std::string& key) {
         preferences.remove("crypto");
         return key;
       }},
      {"a key of 31 bytes",
       [](config::SharedPreferences&, const std::string& key) { return key.substr(0, 62); }},
      {"another key (bad padding)",
       [](config::SharedPreferences&, const std::string& key) {
         // Reversing the digits keeps 64 valid hex characters, so the key still has the right form
         // and the failure is left to decryption.
         return std::string(key.rbegin(), key.rend());
       }},
      {"a key that is not hex",
       [](config::SharedPreferences&, const std::string&) { return std::string(64, 'z'); }},
      {"a section that is not JSON",
       [](config::SharedPreferences& preferences, const std::string& key) {
         preferences.setString("crypto", "{");
         return key;
       }},
  };
  for (const auto& c : cases) {
    // Each failed recall erases both values, so every case has to register again first.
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
  // The IV is the stored bytes reversed, then the same bytes forward: 01 02 would become 02 01 01
  // 02. It must match the one recall uses, or decryption would fail and give the same nullopt
  // without reaching the text check.
  chain::Bytes iv(iv8.rbegin(), iv8.rend());
  iv.insert(iv.end(), iv8.begin(), iv8.end());
  // The bytes 0xff and 0xfe never occur in UTF-8.
  const chain::Bytes broken = {0xff, 0xfe, 'a'};
  section["ciphertext"] = chain::hex::encode(
      keystore::KeyDerivationMethod::encrypt(chain::hex::decode(keyHex), iv, broken));
  preferences_->setString("crypto", section.dump());
  EXPECT_EQ(remembered_.recall(keyHex), std::nullopt);
  EXPECT_FALSE(preferences_->containsKey("crypto"));
}

TEST_F(RememberedPasswordTest, WithoutAStoreNothingIsProbedAndNothingRecalled) {
  RememberedPassword none(preferences_, nullptr);
  EXPECT_EQ(none.probe(), std::nullopt);
  EXPECT_EQ(none.remember("비밀-Pass 1", *first_), Registration::Remembered);
  EXPECT_EQ(none.recall(std::string(64, '1')), std::nullopt);
}

TEST_F(RememberedPasswordTest, AFailingStoreFailsTheProbe) {
  store_->failing = true;
  // A store failure leaves probe as an exception, which callers must handle separately from the
  // nullopt of an absent key.
  EXPECT_THROW(remembered_.probe(), std::runtime_error);
}

}  // namespace
}  // namespace zw::sheets
