#include "wallet/keystore_io/keystore_renewal.h"

#include "common/secure_memory.h"
#include "keystore/keystore_error.h"

namespace zw::wallet {

keystore::Keystore KeystoreRenewal::renewed(const keystore::Keystore& source,
                                            const std::string& oldPassword,
                                            const std::string& newPassword) {
  chain::Bytes privateKey;
  WipeOnExit wipeKey(privateKey);
  try {
    privateKey = source.crypto.restoreKey(oldPassword);
  } catch (const keystore::KeystoreError& error) {
    if (error.kind() == keystore::KeystoreError::Kind::WrongPassword) {
      throw KeystorePasswordMismatch(source.pubHash);
    }
    throw;
  }
  source.checkPrivateKey(privateKey);

  keystore::Keystore copy = source;
  copy.crypto = keystore::Crypto::newInstance();
  chain::Bytes derivedKey = copy.crypto.deriveKey(newPassword);
  WipeOnExit wipeDerived(derivedKey);
  copy.crypto.encryptPrivateKey(derivedKey, privateKey);
  return copy;
}

}  // namespace zw::wallet
