#pragma once

#include <future>
#include <string>

#include "keystore/aes128_ctr_cipher_params.h"
#include "keystore/scrypt_kdf_params.h"

namespace zw::keystore {

// The encrypted section of a keystore: the 32-byte private key under
// AES-128-CTR with a key that scrypt derives from the password, and a
// SHA3-256 MAC by which a password is tested without decrypting.
//
// The async operations copy what they need, run on a worker thread of their
// own and return a future that carries the result or the failure; none of
// them touches this object from the worker, except asyncRenewKey (see there).
// Their synchronous forms do the same work on the caller's thread. Either way
// at most one scrypt derivation runs at a time in the process.
class Crypto {
 public:
  // A fresh section: a random 8-byte IV, ScryptKdfParams::instance(), and an
  // empty ciphertext and MAC for the caller to fill (encryptPrivateKey).
  static Crypto newInstance();
  // Checks in this order, the first failure winning: "cipher" ("cipherParams
  // is null."), "cipherparams" and its "iv" ("invalid iv."), "kdf" and
  // "kdfparams" ("kdfParams is null.", a dklen other than 32: "invalid
  // kdfparams: ..."), "salt" ("invalid salt.", also empty or of an odd number
  // of digits), "ciphertext" ("invalid ciphertext.", also of an odd number of
  // digits), "mac" ("invalid mac.", the same). Wrong JSON types:
  // JsonTypeError; bad hexadecimal: chain::FormatError.
  static Crypto fromJson(const Json& json);
  Json toJson() const;

  std::string getCipher() const { return cipherParams_.cipher(); }
  std::string getKdf() const { return kdfParams_.kdf(); }
  const AES128_CTR_CipherParams& getCipherParams() const { return cipherParams_; }
  const ScryptKdfParams& getKdfParams() const { return kdfParams_; }
  const Bytes& ciphertext() const { return ciphertext_; }
  const Bytes& mac() const { return mac_; }

  // SHA3-256 over derivedKey[16..] followed by the last 32 bytes of the
  // ciphertext. The IV is not covered. A ciphertext shorter than 32 bytes or a
  // key of 16 bytes or fewer: std::out_of_range.
  [[nodiscard]] static Bytes makeMac(const Bytes& derivedKey, const Bytes& ciphertext);

  // Whether the MAC of derivedKey and the ciphertext equals the stored MAC. A
  // section without a 32-byte ciphertext: KeystoreError "invalid ciphertext.";
  // without a 32-byte MAC: KeystoreError "invalid mac." of kind InvalidMac
  // (damaged, never WrongPassword). verify and restoreKey refuse them alike.
  [[nodiscard]] bool verifyWithKdf(const Bytes& derivedKey) const;

  // Encrypts privateKey under derivedKey and stores the ciphertext and its
  // MAC: the last step of making a keystore for a new key.
  void encryptPrivateKey(const Bytes& derivedKey, const Bytes& privateKey);

  // On the calling thread: a caller already on a worker waits for these
  // directly. Each behaves as its async twin below.
  [[nodiscard]] Bytes deriveKey(const std::string& password) const;
  [[nodiscard]] bool verify(const std::string& password) const;
  [[nodiscard]] Bytes decrypt(const Bytes& derivedKey) const;
  [[nodiscard]] Bytes restoreKey(const std::string& password) const;

  // The derived key (dklen bytes), through the native scrypt routine.
  [[nodiscard]] std::future<Bytes> asyncDeriveKey(const std::string& password) const;
  // Derives and compares MACs: false for a wrong password.
  [[nodiscard]] std::future<bool> asyncVerify(const std::string& password) const;
  // The plaintext under derivedKey. A section without a 32-byte ciphertext
  // fails with "invalid ciphertext.".
  [[nodiscard]] std::future<Bytes> asyncDecrypt(const Bytes& derivedKey) const;
  // Derives, checks the MAC (a wrong password fails with "invalid mac.",
  // kind WrongPassword), decrypts. A ciphertext that is not exactly one
  // 32-byte key fails with "invalid ciphertext." before anything is derived.
  [[nodiscard]] std::future<Bytes> asyncRestoreKey(const std::string& password) const;
  // Decrypts with oldPassword (MAC checked), then encrypts the key under
  // newPassword with a new IV and new scrypt parameters (freshCost()), and
  // replaces this section's contents when done. The worker writes to this
  // object: it must outlive the future and nothing may use it until the
  // future is ready. On failure the section is left unchanged.
  [[nodiscard]] std::future<void> asyncRenewKey(const std::string& oldPassword,
                                                const std::string& newPassword);

 private:
  Crypto(AES128_CTR_CipherParams cipherParams, Bytes ciphertext, ScryptKdfParams kdfParams,
         Bytes mac);

  AES128_CTR_CipherParams cipherParams_;
  Bytes ciphertext_;
  ScryptKdfParams kdfParams_;
  Bytes mac_;
};

}  // namespace zw::keystore
