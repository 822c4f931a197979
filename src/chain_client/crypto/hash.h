#pragma once

#include "chain_client/utils/hex.h"

namespace zw::chain {

// The signing hash of a transaction family.
enum class HashAlgorithm { SHA3_256 = 0, Keccak256 = 1 };

// "HashAlgorithm.SHA3_256" / "HashAlgorithm.Keccak256".
std::string toString(HashAlgorithm algorithm);

// The chain's hash functions. Library implementations only: SHA3-256 and
// SHA-256/RIPEMD-160 from OpenSSL, Keccak-256 (pre-standard padding, the
// Ethereum hash) from Crypto++, which OpenSSL 3.0 lacks.
class Brevik_Hash {
 public:
  static Bytes sha3_256(const Bytes& data);
  static Bytes keccak_256(const Bytes& data);
  static Bytes sha256(const Bytes& data);
  static Bytes ripemd160(const Bytes& data);

  static Bytes hash(HashAlgorithm algorithm, const Bytes& data);
};

}  // namespace zw::chain
