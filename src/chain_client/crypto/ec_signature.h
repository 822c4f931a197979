#pragma once

#include <cstdint>
#include <string>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// An ECDSA signature over secp256k1. For zorvane signatures v is the recovery
// id (0 to 3); for Ethereum ones it is the EIP-155 value, or 27 plus the
// recovery id.
class ECSignature {
 public:
  ECSignature(BigInt r, BigInt s, int64_t v) : r_(std::move(r)), s_(std::move(s)), v_(v) {}

  const BigInt& r() const { return r_; }
  const BigInt& s() const { return s_; }
  int64_t v() const { return v_; }

  // r then s, each as 64 lower-case hex digits; v is not included.
  std::string toRawHex() const;
  std::string toString() const { return toRawHex(); }

  // The signer's public key (65 bytes, 04 || X || Y) recovered from the
  // message number e (the digest read as a big-endian number; its sign is
  // ignored), taking v as the recovery id. Meant for zorvane signatures.
  // std::invalid_argument "X too large" when r + (v / 2)·n is not below the
  // field prime; std::invalid_argument for any other signature that yields
  // no key (v outside 0..3, r or s zero or not below n, r not on the curve).
  Bytes recoverPublicKey(const BigInt& e) const;

  bool operator==(const ECSignature&) const = default;

 private:
  BigInt r_;
  BigInt s_;
  int64_t v_;
};

}  // namespace zw::chain
