#pragma once

#include <string>

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"

namespace zw::keystore {

using chain::Bytes;

// A keystore's pay-to-public-key-hash addresses on the Bitcoin main and test
// networks; both always carry the same 20-byte key hash.
class Bitcoin {
 public:
  static constexpr uint8_t kMainNetVersion = 0x00;
  static constexpr uint8_t kTestNetVersion = 0x6f;

  // Base58Check of the version byte and RIPEMD-160(SHA-256(publicKey)).
  static std::string makeAddress(const Bytes& publicKey, bool mainNet);

  // Both addresses from the 33-byte compressed public key of privateKey.
  static Bitcoin fromPrivateKey(const Bytes& privateKey);
  // Reads "address" (either network's) and sets both addresses from its key
  // hash. Missing or null: KeystoreError; not Base58 text, or not 25 bytes
  // with a valid check hash and a known version byte: Base58Error.
  static Bitcoin fromJson(const Json& json);
  // {"address": main-network address}; the test-network one is derived again.
  Json toJson() const;

  const std::string& getMainNet() const { return mainnet_; }
  const std::string& getTestNet() const { return testnet_; }

 private:
  explicit Bitcoin(const Bytes& keyHash);

  std::string mainnet_;
  std::string testnet_;
};

}  // namespace zw::keystore
