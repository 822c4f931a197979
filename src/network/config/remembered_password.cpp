/*
 * Encrypts the remembered password and keeps it apart from its key: the encrypted section goes to
 * the preferences, the key in hex to the secret store. The key that probe() reads is what recall()
 * takes to get the password back. A wrong password at registration or a failed recall clears both
 * places.
 */
#include "network/config/remembered_password.h"

#include <algorithm>
#include <stdexcept>

#include "common/json_reader.h"
#include "common/log.h"
#include "common/secure_memory.h"
#include "common/utf8_text.h"
#include "keystore/key_derivation_method.h"
#include "keystore/random_generator.h"

namespace zw::config {
namespace {

using keystore::Bytes;

// Stretches the section's 8 bytes to the 16 of an AES block: 01 02 .. 08 becomes 08 .. 02 01 01 02
// .. 08. Encrypting and decrypting both use it, so a change here makes stored passwords
// unreadable.
Bytes initialVector(const keystore::Crypto& section) {
  const Bytes& iv = section.getCipherParams().iv();
  Bytes vector(iv.rbegin(), iv.rend());
  vector.insert(vector.end(), iv.begin(), iv.end());
  return vector;
}

}  // namespace

RememberedPassword::RememberedPassword(std::shared_ptr<SharedPreferences> preferences,
                                       std::shared_ptr<SecretStore> store)
    : preferences_(std::move(preferences)), store_(std::move(store)) {}

std::optional<std::string> RememberedPassword::probe() {
  if (!store_) return std::nullopt;
  // The write comes first, so a store that refuses it throws before the key is read.
  store_->write(kProbeKey, "");
  return store_->read(kAuthenticationKey);
}

RememberedPassword::Registration RememberedPassword::remember(const std::string& password,
                                                              const keystore::Keystore& first) {
  if (!first.crypto.verify(password)) {
    forget();
    return Registration::WrongPassword;
  }
  Bytes key = keystore::RandomGenerator::generate(256);
  // Declared after the buffer it wipes, so it runs before the buffer is freed, also when an
  // exception leaves the function.
  const WipeOnExit wipeKey(key);
  zw::Json section = keystore::Crypto::newInstance().toJson();
  // Read back from the JSON that gets stored, so the IV used here is the one decrypt will find.
  const keystore::Crypto fresh = keystore::Crypto::fromJson(section);
  Bytes plain(password.begin(), password.end());
  const WipeOnExit wipePlain(plain);
  const Bytes ciphertext = keystore::KeyDerivationMethod::encrypt(key, initialVector(fresh), plain);
  section["ciphertext"] = chain::hex::encode(ciphertext);
  preferences_->setString(kCryptoPreference, section.dump());
  if (store_) {
    std::string keyHex = chain::hex::encode(key);
    const WipeOnExit wipeHex(keyHex);
    store_->write(kAuthenticationKey, keyHex);
  }
  return Registration::Remembered;
}

std::string RememberedPassword::decrypt(const std::string& storedKey) const {
  const std::optional<std::string> text = preferences_->getString(kCryptoPreference);
  if (!text) throw std::runtime_error("crypto is null.");
  const keystore::Crypto section = keystore::Crypto::fromJson(zw::json::parse<zw::Json>(*text));
  Bytes key = chain::hex::decode(storedKey);
  const WipeOnExit wipeKey(key);
  // Checked before decrypting: 64 hex digits give the 32 bytes AES-256 needs.
  if (key.size() != 32) throw std::runtime_error("invalid key.");
  std::optional<Bytes> plain =
      keystore::KeyDerivationMethod::decrypt(key, initialVector(section), section.ciphertext());
  if (!plain) throw std::runtime_error("invalid key.");
  const WipeOnExit wipePlain(*plain);
  std::string password(plain->begin(), plain->end());
  // A wrong key can leave valid padding by chance, so the text is tested as well. The string has
  // no wipe guard because it is the return value, hence the wipe by hand before throwing.
  if (!Utf8Text::isValid(password)) {
    secureWipe(password);
    throw std::runtime_error("invalid utf8.");
  }
  return password;
}

std::optional<std::string> RememberedPassword::recall(const std::string& storedKey) {
  try {
    return decrypt(storedKey);
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "[RememberedPassword] ");
    // Forgetting touches both stores and may fail too; that is logged, and the caller still gets
    // nothing instead of an exception.
    try {
      forget();
    } catch (const std::exception&) {
      logCaughtFailure(LogChannel::Main, "[RememberedPassword] ");
    }
    return std::nullopt;
  }
}

void RememberedPassword::forget() {
  preferences_->remove(kCryptoPreference);
  if (store_) store_->remove(kAuthenticationKey);
}

}  // namespace zw::config
