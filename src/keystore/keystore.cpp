/*
 * Converts a keystore to and from its JSON object and checks a decrypted private key against the
 * public data stored beside it. Reading hands the crypto section and the addresses to their own
 * types and takes the plain fields itself. The two checks are separate: one compares the
 * public-key hash, the other the addresses, and neither calls the other.
 */
#include "keystore/keystore.h"

#include <algorithm>

#include "chain_client/crypto/ec_key_pair.h"
#include "common/ascii_case.h"
#include "keystore/keystore_error.h"

namespace zw::keystore {

Keystore Keystore::fromJson(const Json& json) {
  json::requireObject(json, "keystore");
  Keystore ks;
  if (const Json* crypto = json::readObject(json, "crypto")) {
    ks.crypto = Crypto::fromJson(*crypto);
  }
  // Assigns the base part only, so the crypto section read above stays in place.
  static_cast<KeystoreAddresses&>(ks) = KeystoreAddresses::fromJson(json);
  ks.id = json::readText(json, "id", "");
  ks.name = json::readText(json, "name", "");
  ks.role = json::readText(json, "role", "");
  ks.state = json::readText(json, "state", "");
  ks.createdAt = json::readInteger(json, "created_at", 0);
  ks.version = json::readInteger(json, "version", 0);
  return ks;
}

Json Keystore::toJson() const {
  Json json = Json::object();
  json["crypto"] = crypto.toJson();
  json["pubHash"] = pubHash;
  json["address"] = address;
  json["zorId"] = zorId ? zorId->toJson() : Json::object();
  json["ethereum"] = ethereum ? ethereum->toJson() : Json::object();
  json["bitcoin"] = bitcoin ? bitcoin->toJson() : Json::object();
  json["id"] = id;
  json["name"] = name;
  json["role"] = role;
  json["state"] = state;
  json["created_at"] = createdAt;
  json["version"] = version;
  return json;
}

void Keystore::checkPrivateKey(const Bytes& privateKey) const {
  // The encoded hash has no prefix and is lower-case, so a stored "0xAB..." must become "ab..."
  // before the exact comparison.
  const std::string expected = asciiLowered(stripHexPrefix(pubHash));
  bool matches = false;
  try {
    matches = chain::hex::encode(chain::ECKeyPair(privateKey).pubKeyHash()) == expected;
  } catch (const std::exception&) {
    // Not a key at all (empty, zero, beyond the curve order): no match.
  }
  if (!matches)
    throw KeystoreError(KeystoreError::Kind::KeyMismatch, "private key does not match pubHash.");
}

void Keystore::checkAddresses(const Bytes& privateKey) const {
  const std::string ownEthereum = Ethereum::fromPrivateKey(privateKey).address;
  bool matches = true;
  // The top-level address and the Ethereum record are tested alike; the null pointer stands for an
  // absent record. Case is ignored because a checksummed address mixes upper and lower case.
  for (const std::string* named : {&address, ethereum ? &ethereum->address : nullptr}) {
    if (named && !named->empty() && !equalsIgnoringAsciiCase(stripHexPrefix(*named), ownEthereum)) {
      matches = false;
    }
  }
  if (bitcoin && bitcoin->getMainNet() != Bitcoin::fromPrivateKey(privateKey).getMainNet()) {
    matches = false;
  }
  if (!matches) {
    throw KeystoreError(KeystoreError::Kind::KeyMismatch,
                        "addresses do not match the private key.");
  }
}

}  // namespace zw::keystore
