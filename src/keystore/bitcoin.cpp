#include "keystore/bitcoin.h"

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/crypto/hash.h"
#include "keystore/base58_check.h"
#include "keystore/base58_error.h"
#include "keystore/keystore_error.h"

namespace zw::keystore {
namespace {

// The room is reserved before the first byte goes in: GCC 12 at -O3 otherwise
// sees the insert grow a one-byte buffer and warns of a copy past its end.
Bytes prefixed(uint8_t first, Bytes::const_iterator begin, Bytes::const_iterator end) {
  Bytes out;
  out.reserve(1 + static_cast<size_t>(end - begin));
  out.push_back(first);
  out.insert(out.end(), begin, end);
  return out;
}

Bytes withVersion(uint8_t version, const Bytes& keyHash) {
  return prefixed(version, keyHash.begin(), keyHash.end());
}

Bytes hash160(const Bytes& data) {
  return chain::Brevik_Hash::ripemd160(chain::Brevik_Hash::sha256(data));
}

}  // namespace

Bitcoin::Bitcoin(const Bytes& keyHash)
    : mainnet_(Base58Check::bytesToBase58(withVersion(kMainNetVersion, keyHash))),
      testnet_(Base58Check::bytesToBase58(withVersion(kTestNetVersion, keyHash))) {}

std::string Bitcoin::makeAddress(const Bytes& publicKey, bool mainNet) {
  return Base58Check::bytesToBase58(
      withVersion(mainNet ? kMainNetVersion : kTestNetVersion, hash160(publicKey)));
}

Bitcoin Bitcoin::fromPrivateKey(const Bytes& privateKey) {
  const chain::ECKeyPair pair(privateKey);
  const Bytes& uncompressed = pair.publicKeyBytes();
  const auto parity = static_cast<uint8_t>((uncompressed.back() & 1) != 0 ? 0x03 : 0x02);
  return Bitcoin(hash160(prefixed(parity, uncompressed.begin() + 1, uncompressed.begin() + 33)));
}

Bitcoin Bitcoin::fromJson(const Json& json) {
  json::requireObject(json, "bitcoin");
  const auto address = json::readText(json, "address");
  if (!address)
    throw KeystoreError(KeystoreError::Kind::InvalidBitcoinAddress, "invalid bitcoin address.");
  // A stored address is checked in full: a damaged one would otherwise give
  // two well-formed addresses of somebody else's key hash.
  const Bytes data = Base58Check::base58CheckToBytes(*address);
  if (data.size() != 21 || (data[0] != kMainNetVersion && data[0] != kTestNetVersion)) {
    throw Base58Error("not a Bitcoin address: " + *address);
  }
  return Bitcoin(Bytes(data.begin() + 1, data.end()));
}

Json Bitcoin::toJson() const {
  Json json = Json::object();
  json["address"] = mainnet_;
  return json;
}

}  // namespace zw::keystore
