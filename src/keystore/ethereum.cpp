/*
 * Derives an Ethereum address from a private key and carries it through JSON; the stored text is
 * kept as read, and getAddress settles the "0x".
 */
#include "keystore/ethereum.h"

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/hash.h"

namespace zw::keystore {

Ethereum Ethereum::fromPrivateKey(const Bytes& privateKey) {
  const chain::ECKeyPair pair(privateKey);
  const Bytes& uncompressed = pair.publicKeyBytes();
  // The first byte is the 0x04 tag of an uncompressed point and must stay out of the hash.
  const Bytes digest =
      chain::Brevik_Hash::keccak_256(Bytes(uncompressed.begin() + 1, uncompressed.end()));
  // The digest has 32 bytes, so the address is bytes 12 to 31.
  return Ethereum{chain::hex::encode(digest.data() + digest.size() - 20, 20)};
}

Ethereum Ethereum::fromJson(const Json& json) {
  json::requireObject(json, "ethereum");
  return Ethereum{json::readText(json, "address", "")};
}

Json Ethereum::toJson() const {
  Json json = Json::object();
  json["address"] = address;
  return json;
}

std::string Ethereum::getAddress() const { return "0x" + std::string(stripHexPrefix(address)); }

}  // namespace zw::keystore
