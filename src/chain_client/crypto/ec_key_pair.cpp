#include "chain_client/crypto/ec_key_pair.h"

#include <secp256k1.h>

#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "chain_client/crypto/secp256k1_context.h"
#include "common/secure_memory.h"

namespace zw::chain {

ECKeyPair::ECKeyPair(const Bytes& privateKeyBytes) : privateKeyBytes_(privateKeyBytes) {
  if (privateKeyBytes.empty()) {
    throw FormatError("Invalid radix-16 number: empty private key");
  }
  // Leading zero bytes beyond 32 do not change the number.
  size_t first = 0;
  while (first + 32 < privateKeyBytes.size() && privateKeyBytes[first] == 0) ++first;
  if (privateKeyBytes.size() - first > 32) {
    throw std::invalid_argument("invalid private key.");
  }
  privateKey32_.assign(32 - (privateKeyBytes.size() - first), 0);
  privateKey32_.insert(privateKey32_.end(), privateKeyBytes.begin() + first, privateKeyBytes.end());

  const secp256k1_context* ctx = secpContext();
  secp256k1_pubkey pub;
  if (secp256k1_ec_seckey_verify(ctx, privateKey32_.data()) != 1 ||
      secp256k1_ec_pubkey_create(ctx, &pub, privateKey32_.data()) != 1) {
    secureWipe(privateKey32_);
    secureWipe(privateKeyBytes_);
    throw std::invalid_argument("invalid private key.");
  }
  publicKeyBytes_.resize(65);
  size_t len = publicKeyBytes_.size();
  secp256k1_ec_pubkey_serialize(ctx, publicKeyBytes_.data(), &len, &pub, SECP256K1_EC_UNCOMPRESSED);
}

ECKeyPair::ECKeyPair(const ECKeyPair& other) = default;

ECKeyPair& ECKeyPair::operator=(const ECKeyPair& other) {
  if (this != &other) {
    secureWipe(privateKeyBytes_);
    secureWipe(privateKey32_);
    privateKeyBytes_ = other.privateKeyBytes_;
    privateKey32_ = other.privateKey32_;
    publicKeyBytes_ = other.publicKeyBytes_;
  }
  return *this;
}

ECKeyPair::~ECKeyPair() {
  secureWipe(privateKeyBytes_);
  secureWipe(privateKey32_);
}

Bytes ECKeyPair::generatePrivateKey() {
  Bytes key(32);
  for (;;) {
    secureRandomBytes(key.data(), key.size());
    if (secp256k1_ec_seckey_verify(secpContext(), key.data()) == 1) return key;
  }
}

ECKeyPair ECKeyPair::generatePair() {
  Bytes key = generatePrivateKey();
  ECKeyPair pair(key);
  secureWipe(key);
  return pair;
}

BigInt ECKeyPair::publicKeyX() const {
  return HexToBigInt::bigInt(Bytes(publicKeyBytes_.begin() + 1, publicKeyBytes_.begin() + 33));
}

BigInt ECKeyPair::publicKeyY() const {
  return HexToBigInt::bigInt(Bytes(publicKeyBytes_.begin() + 33, publicKeyBytes_.end()));
}

Bytes ECKeyPair::minimalCoordinates() const {
  Bytes out = BigIntExtension::bytes(publicKeyX());
  const Bytes y = BigIntExtension::bytes(publicKeyY());
  out.insert(out.end(), y.begin(), y.end());
  return out;
}

Bytes ECKeyPair::pubKeyHash() const {
  const Bytes digest = Brevik_Hash::sha3_256(minimalCoordinates());
  return Bytes(digest.end() - 20, digest.end());
}

Bytes ECKeyPair::address() const {
  const Bytes digest = Brevik_Hash::keccak_256(minimalCoordinates());
  return Bytes(digest.end() - 20, digest.end());
}

}  // namespace zw::chain
