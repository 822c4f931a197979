/*
 * Takes a private key, new or given, and seals it into a complete keystore. The profile's identity
 * is settled first, then the key is encrypted under the password, and then the public data is
 * derived from that same key, so the hash and addresses agree with what was encrypted. Identifier
 * and creation time are filled in when the profile leaves them out.
 */
#include "keystore/new_key.h"

#include <chrono>
#include <stdexcept>

#include "common/hex_prefix.h"
#include "common/secure_memory.h"
#include "keystore/random_generator.h"

namespace zw::keystore {
namespace {

constexpr int64_t kKeystoreVersion = 4;

// The two length tests together demand a two-character prefix before exactly 20 digits.
// "0x00112233445566770010" gives the id "0011223344556677" and the account number 16, from
// hexadecimal 0010.
ZorId zorIdOf(std::string_view accountId) {
  const std::string_view digits = stripHexPrefix(accountId);
  const bool hexDigits =
      digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
  if (digits.size() != 20 || accountId.size() != 22 || !hexDigits) {
    throw std::invalid_argument("not a chain account id: \"" + std::string(accountId) + "\"");
  }
  return ZorId{std::string(digits.substr(0, 16)),
               static_cast<int64_t>(std::stoul(std::string(digits.substr(16)), nullptr, 16))};
}

int64_t nowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

NewKey NewKey::generate() { return NewKey(chain::ECKeyPair::generatePair()); }

NewKey NewKey::fromPrivateKey(Bytes& privateKey) {
  // Set before the pair is built, so the caller's bytes are wiped even when the key is refused.
  WipeOnExit wipeGiven(privateKey);
  return NewKey(chain::ECKeyPair(privateKey));
}

std::string NewKey::pubHash() const { return chain::hex::encode(pair_.pubKeyHash()); }

// The pair's own address() hashes the minimal coordinates, which differ for
// one key in about 128; an Ethereum address hashes all 64 bytes.
std::string NewKey::ethereumAddress() const {
  return Ethereum::fromPrivateKey(pair_.privateKey32()).address;
}

Keystore NewKey::seal(const std::string& password, const KeystoreProfile& profile) const {
  if (password.empty()) throw std::invalid_argument("a keystore needs a password");
  Keystore keystore;
  if (profile.zorId) {
    keystore.zorId = *profile.zorId;
  } else if (!profile.accountId.empty()) {
    // A malformed account id throws here, before the slow key derivation begins.
    keystore.zorId = zorIdOf(profile.accountId);
  }

  const Bytes& privateKey = pair_.privateKey32();
  keystore.crypto = Crypto::newInstance();
  // Derivation and encryption must use the same crypto section, because its salt and cost are what
  // a later unlock derives the key from again.
  Bytes derivedKey = keystore.crypto.deriveKey(password);
  WipeOnExit wipeDerived(derivedKey);
  keystore.crypto.encryptPrivateKey(derivedKey, privateKey);

  keystore.pubHash = pubHash();
  keystore.ethereum = Ethereum::fromPrivateKey(privateKey);
  keystore.address = keystore.ethereum->address;
  keystore.bitcoin = Bitcoin::fromPrivateKey(privateKey);
  keystore.id = profile.id.empty() ? RandomGenerator::uuid() : profile.id;
  keystore.name = profile.name;
  keystore.role = profile.role;
  keystore.state = profile.state;
  keystore.createdAt = profile.createdAt != 0 ? profile.createdAt : nowMillis();
  keystore.version = kKeystoreVersion;
  return keystore;
}

}  // namespace zw::keystore
