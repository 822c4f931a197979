#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "chain_client/crypto/ec_key_pair.h"
#include "keystore/keystore.h"
#include "keystore/zor_id.h"

namespace zw::keystore {

// What a new keystore says about its owner besides the key: the citizen
// identity the registration service gave, the texts of the citizen record
// and the name the user typed.
struct KeystoreProfile {
  // The registered chain account id ("0x" and 20 hexadecimal digits): its
  // first 16 digits are the citizen id, the rest the account number. Empty:
  // the keystore has no citizen identity.
  std::string accountId;
  // The citizen identity as the caller already read it; when set it stands
  // in place of accountId, whose strict form it need not have.
  std::optional<ZorId> zorId;
  std::string name;
  std::string role;
  std::string state;
  // Empty: a new random version-4 UUID.
  std::string id;
  // Milliseconds since the Unix epoch; 0: now.
  int64_t createdAt = 0;
};

// A private key on its way into a new keystore. Its public data can be read
// (key creation registers the citizen with the public-key hash before the
// keystore exists); the key itself cannot, and it is wiped with this object.
class NewKey {
 public:
  // A fresh random key.
  static NewKey generate();
  // A key the caller already has (32 bytes); the caller's bytes are wiped.
  // Not a valid secp256k1 key: std::invalid_argument.
  static NewKey fromPrivateKey(Bytes& privateKey);

  // The chain public-key hash, 40 lower-case hexadecimal digits.
  std::string pubHash() const;
  // The Ethereum address digits, without "0x".
  std::string ethereumAddress() const;

  // The keystore of this key under `password`, version 4: a fresh crypto
  // section (new IV and salt, the program's scrypt cost) holding the key and
  // its MAC; the public-key hash, the Ethereum and both Bitcoin addresses of
  // the key; the profile's identity and texts. Synchronous (one scrypt
  // derivation); the derived key is wiped. An empty password:
  // std::invalid_argument; an account id that is not "0x" and 20
  // hexadecimal digits: std::invalid_argument.
  Keystore seal(const std::string& password, const KeystoreProfile& profile) const;

 private:
  explicit NewKey(chain::ECKeyPair pair) : pair_(std::move(pair)) {}

  chain::ECKeyPair pair_;
};

}  // namespace zw::keystore
