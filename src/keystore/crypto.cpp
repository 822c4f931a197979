/*
 * Seals and opens the encrypted key section. Scrypt turns a password into a derived key, which
 * goes into both the cipher and the MAC; restoreKey decrypts only once the recomputed MAC equals
 * the stored one. fromJson checks presence, names and hex form, while the 32-byte lengths are
 * checked on use. A new section needs newInstance, deriveKey and encryptPrivateKey in that order.
 * The async methods run on a copy in a worker, and asyncRenewKey alone writes back.
 */
#include "keystore/crypto.h"

#include <openssl/crypto.h>

#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "common/json_reader.h"
#include "common/secure_memory.h"
#include "keystore/keystore_error.h"
#include "keystore/section_hex.h"

namespace zw::keystore {
namespace {

constexpr size_t kMacCoverage = 32;
// A secp256k1 private key; CTR keeps the length, so the ciphertext of a key
// has exactly this many bytes.
constexpr size_t kPrivateKeyBytes = 32;
// SHA3-256.
constexpr size_t kMacBytes = 32;

// A section that holds no 32-byte key, or no 32-byte MAC, is damaged: no
// password opens it, and saying "wrong password" would send the user
// guessing.
void requireKeyCiphertext(const Bytes& ciphertext) {
  if (ciphertext.size() != kPrivateKeyBytes)
    throw KeystoreError(KeystoreError::Kind::InvalidCiphertext, "invalid ciphertext.");
}

// Used by verifyWithKdf, verify and restoreKey alike: damage throws, so false is left to mean that
// the MACs differ.
bool macMatches(const Bytes& derivedKey, const Bytes& ciphertext, const Bytes& mac) {
  requireKeyCiphertext(ciphertext);
  if (mac.size() != kMacBytes) throw KeystoreError(KeystoreError::Kind::InvalidMac, "invalid mac.");
  const Bytes computed = Crypto::makeMac(derivedKey, ciphertext);
  // CRYPTO_memcmp takes the same time wherever the bytes differ. It reads mac.size() bytes from
  // both buffers, so the sizes must be compared first.
  return computed.size() == mac.size() &&
         CRYPTO_memcmp(computed.data(), mac.data(), mac.size()) == 0;
}

// An exception in the task is rethrown by the future's get(). A future from std::async waits in
// its destructor, so dropping it blocks the caller until the task ends.
template <typename F>
auto onWorker(F&& task) {
  return std::async(std::launch::async, std::forward<F>(task));
}

}  // namespace

Crypto::Crypto(AES128_CTR_CipherParams cipherParams, Bytes ciphertext, ScryptKdfParams kdfParams,
               Bytes mac)
    : cipherParams_(std::move(cipherParams)),
      ciphertext_(std::move(ciphertext)),
      kdfParams_(std::move(kdfParams)),
      mac_(std::move(mac)) {}

// deriveKey already works on the result, but verify and restoreKey throw until encryptPrivateKey
// has filled in the ciphertext.
Crypto Crypto::newInstance() {
  return Crypto(AES128_CTR_CipherParams::newInstance(), {}, ScryptKdfParams::instance(), {});
}

Crypto Crypto::fromJson(const Json& json) {
  json::requireObject(json, "crypto");

  const Json* cipher = json::find(json, "cipher");
  // is_string has to come before get_ref, which throws on another type; a number here thus fails
  // like a missing cipher.
  if (cipher == nullptr || !cipher->is_string() ||
      cipher->get_ref<const std::string&>() != AES128_CTR_CipherParams::kCipher) {
    throw KeystoreError(KeystoreError::Kind::MissingCipher, "cipherParams is null.");
  }
  // Without its parameters a section has no IV: decrypting it under a made-up
  // one would give a wrong key that the MAC (which leaves out the IV) accepts.
  const Json* cipherparams = json::readObject(json, "cipherparams");
  if (cipherparams == nullptr) throw KeystoreError(KeystoreError::Kind::InvalidIv, "invalid iv.");
  AES128_CTR_CipherParams cipherParams = AES128_CTR_CipherParams::fromJson(*cipherparams);

  const Json* kdf = json::find(json, "kdf");
  if (kdf == nullptr || !kdf->is_string() ||
      kdf->get_ref<const std::string&>() != ScryptKdfParams::kKdf) {
    throw KeystoreError(KeystoreError::Kind::MissingKdf, "kdfParams is null.");
  }
  const Json* kdfparams = json::readObject(json, "kdfparams");
  if (kdfparams == nullptr)
    throw KeystoreError(KeystoreError::Kind::MissingKdf, "kdfParams is null.");
  ScryptKdfParams kdfParams = ScryptKdfParams::fromJson(*kdfparams);

  const auto ciphertext = json::readText(json, "ciphertext");
  if (!ciphertext)
    throw KeystoreError(KeystoreError::Kind::InvalidCiphertext, "invalid ciphertext.");
  // A wrong length passes here: a 31-byte ciphertext loads and is refused later by verify or
  // restoreKey.
  Bytes ciphertextBytes = chain::hex::decode(*ciphertext);
  if (!holdsWholeBytes(*ciphertext))
    throw KeystoreError(KeystoreError::Kind::InvalidCiphertext, "invalid ciphertext.");

  const auto mac = json::readText(json, "mac");
  if (!mac) throw KeystoreError(KeystoreError::Kind::InvalidMac, "invalid mac.");
  Bytes macBytes = chain::hex::decode(*mac);
  if (!holdsWholeBytes(*mac)) throw KeystoreError(KeystoreError::Kind::InvalidMac, "invalid mac.");

  return Crypto(std::move(cipherParams), std::move(ciphertextBytes), std::move(kdfParams),
                std::move(macBytes));
}

Json Crypto::toJson() const {
  Json json = Json::object();
  json["cipher"] = getCipher();
  json["cipherparams"] = cipherParams_.toJson();
  json["ciphertext"] = chain::hex::encode(ciphertext_);
  json["kdf"] = getKdf();
  json["kdfparams"] = kdfParams_.toJson();
  json["mac"] = chain::hex::encode(mac_);
  return json;
}

Bytes Crypto::makeMac(const Bytes& derivedKey, const Bytes& ciphertext) {
  if (ciphertext.size() < kMacCoverage) {
    throw std::out_of_range("the MAC needs a ciphertext of at least 32 bytes");
  }
  // With exactly 16 bytes no part of the key would enter the hash; with fewer, begin() + 16 would
  // lie past the end.
  if (derivedKey.size() <= 16) {
    throw std::out_of_range("the MAC needs a derived key longer than 16 bytes");
  }
  // A 32-byte key and a 32-byte ciphertext give 16 + 32 = 48 bytes to hash.
  Bytes input(derivedKey.begin() + 16, derivedKey.end());
  input.insert(input.end(), ciphertext.end() - kMacCoverage, ciphertext.end());
  Bytes mac = chain::Brevik_Hash::sha3_256(input);
  secureWipe(input);
  return mac;
}

bool Crypto::verifyWithKdf(const Bytes& derivedKey) const {
  return macMatches(derivedKey, ciphertext_, mac_);
}

// Both results are built before either member changes, so a throw from encrypt or makeMac leaves
// the old pair intact. A private key under 32 bytes ends in makeMac's exception, as CTR keeps the
// length.
void Crypto::encryptPrivateKey(const Bytes& derivedKey, const Bytes& privateKey) {
  Bytes ciphertext = cipherParams_.encrypt(derivedKey, privateKey);
  Bytes mac = makeMac(derivedKey, ciphertext);
  ciphertext_ = std::move(ciphertext);
  mac_ = std::move(mac);
}

Bytes Crypto::deriveKey(const std::string& password) const {
  return kdfParams_.deriveKey(password, true);
}

bool Crypto::verify(const std::string& password) const {
  // macMatches tests this too, but only after the derivation; testing it here spares a damaged
  // section the costly scrypt run.
  requireKeyCiphertext(ciphertext_);
  Bytes key = deriveKey(password);
  WipeOnExit wipeKey(key);
  return macMatches(key, ciphertext_, mac_);
}

// The MAC is not consulted, and CTR has no padding to fail on: a wrong derivedKey gives 32 wrong
// bytes, not an error. Test an unproven key with verifyWithKdf first.
Bytes Crypto::decrypt(const Bytes& derivedKey) const {
  requireKeyCiphertext(ciphertext_);
  return cipherParams_.decrypt(derivedKey, ciphertext_);
}

Bytes Crypto::restoreKey(const std::string& password) const {
  // Refused before the costly derivation: whatever decrypts from a longer
  // ciphertext is no private key, and callers would sign or store it.
  if (ciphertext_.size() != kPrivateKeyBytes) {
    throw KeystoreError(KeystoreError::Kind::InvalidCiphertext, "invalid ciphertext.");
  }
  Bytes key = deriveKey(password);
  // The derived key is wiped on every way out; the returned private key is the caller's to wipe,
  // as asyncRenewKey does.
  WipeOnExit wipeKey(key);
  if (!macMatches(key, ciphertext_, mac_)) {
    throw KeystoreError(KeystoreError::Kind::WrongPassword, "invalid mac.");
  }
  return decrypt(key);
}

// The workers run on copies of the section, so that they share nothing with
// the caller's object.

std::future<Bytes> Crypto::asyncDeriveKey(const std::string& password) const {
  // The password is copied before this call returns, so the caller's string may go away at once;
  // mutable lets the guard overwrite the worker's copy.
  return onWorker([section = *this, password = std::string(password)]() mutable {
    WipeOnExit wipePassword(password);
    return section.deriveKey(password);
  });
}

std::future<bool> Crypto::asyncVerify(const std::string& password) const {
  return onWorker([section = *this, password = std::string(password)]() mutable {
    WipeOnExit wipePassword(password);
    return section.verify(password);
  });
}

std::future<Bytes> Crypto::asyncDecrypt(const Bytes& derivedKey) const {
  return onWorker([section = *this, key = derivedKey]() mutable {
    WipeOnExit wipeKey(key);
    return section.decrypt(key);
  });
}

std::future<Bytes> Crypto::asyncRestoreKey(const std::string& password) const {
  return onWorker([section = *this, password = std::string(password)]() mutable {
    WipeOnExit wipePassword(password);
    return section.restoreKey(password);
  });
}

std::future<void> Crypto::asyncRenewKey(const std::string& oldPassword,
                                        const std::string& newPassword) {
  // The copy is taken on the calling thread. The object itself is written only by the final
  // assignment, after decryption and re-encryption have succeeded, so a wrong oldPassword changes
  // nothing. Two derivations run, one for each password.
  return onWorker([this, section = *this, oldPassword = std::string(oldPassword),
                   newPassword = std::string(newPassword)]() mutable {
    WipeOnExit wipeOld(oldPassword);
    WipeOnExit wipeNew(newPassword);
    Bytes privateKey = section.restoreKey(oldPassword);
    WipeOnExit wipePrivateKey(privateKey);

    Crypto fresh = newInstance();
    Bytes key = fresh.deriveKey(newPassword);
    WipeOnExit wipeKey(key);
    fresh.encryptPrivateKey(key, privateKey);
    *this = std::move(fresh);
  });
}

}  // namespace zw::keystore
