#include "wallet/keystore_io/keystore_renewal.h"

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/utils/hex.h"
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
  source.checkAddresses(privateKey);

  keystore::Keystore copy = source;
  // The hash in the one form the wallet looks it up by ("0x" and capitals,
  // which the check allows, would make a second row of the same key).
  copy.pubHash = chain::hex::encode(chain::ECKeyPair(privateKey).pubKeyHash());
  copy.crypto = keystore::Crypto::newInstance();
  chain::Bytes derivedKey = copy.crypto.deriveKey(newPassword);
  WipeOnExit wipeDerived(derivedKey);
  copy.crypto.encryptPrivateKey(derivedKey, privateKey);
  return copy;
}

}  // namespace zw::wallet
