#include "keystore/crypto.h"

#include <openssl/crypto.h>

#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "common/json_reader.h"
#include "common/secure_memory.h"
#include "keystore/keystore_error.h"

namespace zw::keystore {
namespace {

constexpr size_t kMacCoverage = 32;

void requireKeyCiphertext(const Bytes& ciphertext) {
  if (ciphertext.size() < kMacCoverage) throw KeystoreError("invalid ciphertext.");
}

bool macMatches(const Bytes& derivedKey, const Bytes& ciphertext, const Bytes& mac) {
  requireKeyCiphertext(ciphertext);
  const Bytes computed = Crypto::makeMac(derivedKey, ciphertext);
  return computed.size() == mac.size() &&
         CRYPTO_memcmp(computed.data(), mac.data(), mac.size()) == 0;
}

// What a worker needs of a section: copies, so that it shares nothing with
// the caller's object.
struct SectionCopy {
  AES128_CTR_CipherParams cipherParams;
  ScryptKdfParams kdfParams;
  Bytes ciphertext;
  Bytes mac;
};

Bytes restoreKey(const SectionCopy& section, const std::string& password) {
  requireKeyCiphertext(section.ciphertext);
  Bytes key = section.kdfParams.deriveKey(password, true);
  WipeOnExit wipeKey(key);
  if (!macMatches(key, section.ciphertext, section.mac)) throw KeystoreError("invalid mac.");
  return section.cipherParams.decrypt(key, section.ciphertext);
}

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

Crypto Crypto::newInstance() {
  return Crypto(AES128_CTR_CipherParams::newInstance(), {}, ScryptKdfParams::instance(), {});
}

Crypto Crypto::fromJson(const Json& json) {
  json::requireObject(json, "crypto");

  const Json* cipher = json::find(json, "cipher");
  if (cipher == nullptr || !cipher->is_string() ||
      cipher->get_ref<const std::string&>() != AES128_CTR_CipherParams::kCipher) {
    throw KeystoreError("cipherParams is null.");
  }
  // Without its parameters a section has no IV: decrypting it under a made-up
  // one would give a wrong key that the MAC (which leaves out the IV) accepts.
  const Json* cipherparams = json::readObject(json, "cipherparams");
  if (cipherparams == nullptr) throw KeystoreError("invalid iv.");
  AES128_CTR_CipherParams cipherParams = AES128_CTR_CipherParams::fromJson(*cipherparams);

  const Json* kdf = json::find(json, "kdf");
  if (kdf == nullptr || !kdf->is_string() ||
      kdf->get_ref<const std::string&>() != ScryptKdfParams::kKdf) {
    throw KeystoreError("kdfParams is null.");
  }
  const Json* kdfparams = json::readObject(json, "kdfparams");
  if (kdfparams == nullptr) throw KeystoreError("kdfParams is null.");
  ScryptKdfParams kdfParams = ScryptKdfParams::fromJson(*kdfparams);

  const auto ciphertext = json::readText(json, "ciphertext");
  if (!ciphertext) throw KeystoreError("invalid ciphertext.");
  Bytes ciphertextBytes = chain::hex::decode(*ciphertext);

  const auto mac = json::readText(json, "mac");
  if (!mac) throw KeystoreError("invalid mac.");
  Bytes macBytes = chain::hex::decode(*mac);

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
  if (derivedKey.size() <= 16) {
    throw std::out_of_range("the MAC needs a derived key longer than 16 bytes");
  }
  Bytes input(derivedKey.begin() + 16, derivedKey.end());
  input.insert(input.end(), ciphertext.end() - kMacCoverage, ciphertext.end());
  Bytes mac = chain::Brevik_Hash::sha3_256(input);
  secureWipe(input);
  return mac;
}

bool Crypto::verifyWithKdf(const Bytes& derivedKey) const {
  return macMatches(derivedKey, ciphertext_, mac_);
}

void Crypto::encryptPrivateKey(const Bytes& derivedKey, const Bytes& privateKey) {
  Bytes ciphertext = cipherParams_.encrypt(derivedKey, privateKey);
  Bytes mac = makeMac(derivedKey, ciphertext);
  ciphertext_ = std::move(ciphertext);
  mac_ = std::move(mac);
}

std::future<Bytes> Crypto::asyncDeriveKey(const std::string& password) const {
  return onWorker([kdfParams = kdfParams_, password = std::string(password)]() mutable {
    WipeOnExit wipePassword(password);
    return kdfParams.deriveKey(password, true);
  });
}

std::future<bool> Crypto::asyncVerify(const std::string& password) const {
  return onWorker([kdfParams = kdfParams_, ciphertext = ciphertext_, mac = mac_,
                   password = std::string(password)]() mutable {
    WipeOnExit wipePassword(password);
    requireKeyCiphertext(ciphertext);
    Bytes key = kdfParams.deriveKey(password, true);
    WipeOnExit wipeKey(key);
    return macMatches(key, ciphertext, mac);
  });
}

std::future<Bytes> Crypto::asyncDecrypt(const Bytes& derivedKey) const {
  return onWorker(
      [cipherParams = cipherParams_, ciphertext = ciphertext_, key = derivedKey]() mutable {
        WipeOnExit wipeKey(key);
        requireKeyCiphertext(ciphertext);
        return cipherParams.decrypt(key, ciphertext);
      });
}

std::future<Bytes> Crypto::asyncRestoreKey(const std::string& password) const {
  return onWorker([section = SectionCopy{cipherParams_, kdfParams_, ciphertext_, mac_},
                   password = std::string(password)]() mutable {
    WipeOnExit wipePassword(password);
    return restoreKey(section, password);
  });
}

std::future<void> Crypto::asyncRenewKey(const std::string& oldPassword,
                                        const std::string& newPassword) {
  return onWorker([this, section = SectionCopy{cipherParams_, kdfParams_, ciphertext_, mac_},
                   oldPassword = std::string(oldPassword),
                   newPassword = std::string(newPassword)]() mutable {
    WipeOnExit wipeOld(oldPassword);
    WipeOnExit wipeNew(newPassword);
    Bytes privateKey = restoreKey(section, oldPassword);
    WipeOnExit wipePrivateKey(privateKey);

    Crypto fresh = newInstance();
    Bytes key = fresh.kdfParams_.deriveKey(newPassword, true);
    WipeOnExit wipeKey(key);
    fresh.encryptPrivateKey(key, privateKey);
    *this = std::move(fresh);
  });
}

}  // namespace zw::keystore
