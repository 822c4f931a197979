#pragma once

#include <string>

#include "keystore/keystore.h"

namespace zw::keystore {

// Exports of a keystore's key that keep the private key inside the call: it
// is decrypted with the password, checked against the keystore's public-key
// hash, turned into the export and wiped before the call returns.
// Synchronous (one scrypt derivation); runs on a worker.
class KeyExport {
 public:
  // The key in Wallet Import Format (BitcoinWifTools::wifFromPrivateKey) for
  // the main network when mainNet, else the test network. A wrong password:
  // KeystoreError kind WrongPassword; a key that is not the keystore's:
  // kind KeyMismatch; a damaged section: its KeystoreError.
  static std::string wif(const Keystore& keystore, const std::string& password, bool mainNet);
};

}  // namespace zw::keystore
