#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "keystore/crypto.h"
#include "keystore/keystore_addresses.h"

namespace zw::keystore {

// One wallet: its private key encrypted under the user's password, with the
// public data every screen needs without unlocking it. Its JSON object is
// the keystore file format and the body of a stored keystore row.
//
// The public part (public-key hash and addresses, with their getters) is the
// base KeystoreAddresses, which can be read alone.
struct Keystore : KeystoreAddresses {
  Crypto crypto = Crypto::newInstance();
  std::string id;
  std::string name;
  std::string role;
  std::string state;
  int64_t createdAt = 0;  // milliseconds since the Unix epoch
  int64_t version = 0;

  // Missing or null keys take their defaults (a fresh crypto section, empty
  // texts, absent sub-records, 0). "bitcoin" without an address reads as no
  // Bitcoin record, so that what toJson writes reads back. Wrong JSON types:
  // JsonTypeError; errors of the crypto section and of a Bitcoin address
  // propagate.
  static Keystore fromJson(const Json& json);
  // All twelve keys, in the file's order; an absent sub-record as {}.
  Json toJson() const;

  // Fails with KeystoreError "private key does not match pubHash." unless the
  // public-key hash of privateKey, as 40 lower-case hexadecimal digits, equals
  // pubHash (lower-cased, one "0x" removed). Run after every decryption whose
  // key is used: a keystore whose public data belongs to another key must not
  // sign, export or be imported.
  void checkPrivateKey(const Bytes& privateKey) const;
  // Fails with KeystoreError "addresses do not match the private key." when
  // an Ethereum or Bitcoin address the keystore names (the top-level
  // "address", "ethereum", "bitcoin") is not privateKey's own; an absent or
  // empty one names nothing. No MAC covers them: a file edited to name
  // someone else's addresses would otherwise have payments shown, asked
  // and received there.
  void checkAddresses(const Bytes& privateKey) const;
};

}  // namespace zw::keystore
