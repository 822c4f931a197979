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
    privateKey = source.crypto.asyncRestoreKey(oldPassword).get();
  } catch (const keystore::KeystoreError& error) {
    if (std::string(error.what()) == "invalid mac.") throw KeystorePasswordMismatch(source.pubHash);
    throw;
  }
  source.checkPrivateKey(privateKey);

  keystore::Keystore copy = source;
  copy.crypto = keystore::Crypto::newInstance();
  chain::Bytes derivedKey = copy.crypto.asyncDeriveKey(newPassword).get();
  WipeOnExit wipeDerived(derivedKey);
  copy.crypto.encryptPrivateKey(derivedKey, privateKey);
  return copy;
}

}  // namespace zw::wallet
