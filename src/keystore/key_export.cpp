/*
 * Decrypts the key, checks it against the keystore, then encodes it as WIF.
 */
#include "keystore/key_export.h"

#include "common/secure_memory.h"
#include "keystore/bitcoin_wif_tools.h"

namespace zw::keystore {

std::string KeyExport::wif(const Keystore& keystore, const std::string& password, bool mainNet) {
  Bytes privateKey = keystore.crypto.restoreKey(password);
  // Set before the check, so a mismatch thrown there still wipes the key.
  WipeOnExit wipeKey(privateKey);
  keystore.checkPrivateKey(privateKey);
  return BitcoinWifTools::wifFromPrivateKey(privateKey, mainNet);
}

}  // namespace zw::keystore
