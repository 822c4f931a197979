/*
 * Reads a keystore's public hash and addresses, and supplies fallback texts when a record is
 * absent. Keystore::fromJson fills its base part through this same reader, so a full and a partial
 * reading agree.
 */
#include "keystore/keystore_addresses.h"

namespace zw::keystore {

KeystoreAddresses KeystoreAddresses::fromJson(const Json& json) {
  json::requireObject(json, "keystore");
  KeystoreAddresses addresses;
  addresses.pubHash = json::readText(json, "pubHash", "");
  addresses.address = json::readText(json, "address", "");
  if (const Json* zorId = json::readObject(json, "zorId")) {
    addresses.zorId = ZorId::fromJson(*zorId);
  }
  if (const Json* ethereum = json::readObject(json, "ethereum")) {
    addresses.ethereum = Ethereum::fromJson(*ethereum);
  }
  // The writer stores a keystore without Bitcoin addresses as "bitcoin": {}.
  if (const Json* bitcoin = json::readObject(json, "bitcoin")) {
    // Without this test an empty record would reach Bitcoin::fromJson instead of leaving the field
    // unset, and a keystore without Bitcoin would not survive being written and read.
    if (json::find(*bitcoin, "address") != nullptr) addresses.bitcoin = Bitcoin::fromJson(*bitcoin);
  }
  return addresses;
}

std::string KeystoreAddresses::getZorId() const { return zorId ? zorId->getZorId() : "0x"; }

std::string KeystoreAddresses::getEthereum() const {
  return ethereum ? ethereum->getAddress() : "0x";
}

std::string KeystoreAddresses::getBitcoin(bool mainNet) const {
  if (!bitcoin) return "";
  return mainNet ? bitcoin->getMainNet() : bitcoin->getTestNet();
}

}  // namespace zw::keystore
