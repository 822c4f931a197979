#pragma once

#include <string>

#include "keystore/keystore.h"
#include "wallet/wallet_error.h"

namespace zw::wallet {

// A keystore did not open with the password it was expected to open with.
class KeystorePasswordMismatch : public WalletError {
 public:
  explicit KeystorePasswordMismatch(const std::string& pubHash)
      : WalletError(Kind::WrongPassword,
                    "keystore " + pubHash + " does not open with the password given."),
        pubHash_(pubHash) {}
  const std::string& pubHash() const { return pubHash_; }

 private:
  std::string pubHash_;
};

// Re-encrypts copies of keystores from one password to another.
class KeystoreRenewal {
 public:
  // A copy of the keystore whose key is encrypted under newPassword, with a
  // fresh IV, salt and the program's scrypt cost. The key is decrypted with
  // oldPassword first: KeystorePasswordMismatch when the MAC refuses it,
  // KeystoreError "private key does not match pubHash." when the key is not
  // the keystore's own. The source is not changed; the key is wiped.
  static keystore::Keystore renewed(const keystore::Keystore& source,
                                    const std::string& oldPassword,
                                    const std::string& newPassword);
};

}  // namespace zw::wallet
