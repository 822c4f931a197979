/*
 * Computes each digest in a single call and keeps no state between calls. The OpenSSL digests
 * share evpDigest, which turns library failures into exceptions; Keccak-256 goes through Crypto++.
 * hash() chooses between the two signing digests.
 */
#include "chain_client/crypto/hash.h"

#include <cryptopp/keccak.h>
#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace zw::chain {
namespace {

Bytes evpDigest(const EVP_MD* md, const Bytes& data) {
  // Tested before the size query below, which needs a real digest.
  if (md == nullptr) throw std::runtime_error("digest unavailable");
  Bytes out(EVP_MD_get_size(md));
  unsigned int len = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &len, md, nullptr) != 1) {
    throw std::runtime_error("digest failed");
  }
  // The buffer is sized from the algorithm and then cut to the length OpenSSL reports.
  out.resize(len);
  return out;
}

}  // namespace

std::string toString(HashAlgorithm algorithm) {
  return algorithm == HashAlgorithm::SHA3_256 ? "HashAlgorithm.SHA3_256"
                                              : "HashAlgorithm.Keccak256";
}

Bytes Brevik_Hash::sha3_256(const Bytes& data) { return evpDigest(EVP_sha3_256(), data); }

// The same input gives a different digest under sha3_256, so the two cannot stand in for each
// other.
Bytes Brevik_Hash::keccak_256(const Bytes& data) {
  CryptoPP::Keccak_256 keccak;
  Bytes out(CryptoPP::Keccak_256::DIGESTSIZE);
  keccak.CalculateDigest(out.data(), data.data(), data.size());
  return out;
}

Bytes Brevik_Hash::sha256(const Bytes& data) { return evpDigest(EVP_sha256(), data); }

Bytes Brevik_Hash::ripemd160(const Bytes& data) { return evpDigest(EVP_ripemd160(), data); }

Bytes Brevik_Hash::hash(HashAlgorithm algorithm, const Bytes& data) {
  // Any value other than SHA3_256 selects Keccak-256.
  return algorithm == HashAlgorithm::SHA3_256 ? sha3_256(data) : keccak_256(data);
}

}  // namespace zw::chain
