#pragma once

#include "chain_client/utils/hex.h"

namespace zw::chain {

// A secp256k1 key pair. The private key is held as its 32 big-endian bytes
// and wiped on destruction.
class ECKeyPair {
 public:
  // d is the bytes read as an unsigned big-endian number. Empty bytes:
  // FormatError; zero or a value not below the curve order: std::invalid_argument.
  explicit ECKeyPair(const Bytes& privateKeyBytes);
  ECKeyPair(const ECKeyPair& other);
  ECKeyPair& operator=(const ECKeyPair& other);
  ~ECKeyPair();

  // 32 bytes from the operating system's secure random source, drawn again
  // until libsecp256k1 accepts them as a key.
  static Bytes generatePrivateKey();
  static ECKeyPair generatePair();

  // The bytes given to the constructor.
  const Bytes& privateKeyBytes() const { return privateKeyBytes_; }
  // The key as exactly 32 big-endian bytes (what the signer takes).
  const Bytes& privateKey32() const { return privateKey32_; }
  BigInt privateKey() const { return HexToBigInt::bigInt(privateKey32_); }

  // 04 || X || Y, each coordinate padded to 32 bytes.
  const Bytes& publicKeyBytes() const { return publicKeyBytes_; }
  BigInt publicKeyX() const;
  BigInt publicKeyY() const;

  // Last 20 bytes of SHA3-256 over the minimal bytes of X then Y. A short
  // coordinate keeps its short form: this is the wallet's registered identity.
  Bytes pubKeyHash() const;
  // The same over Keccak-256.
  Bytes address() const;

 private:
  Bytes minimalCoordinates() const;

  Bytes privateKeyBytes_;
  Bytes privateKey32_;
  Bytes publicKeyBytes_;
};

}  // namespace zw::chain
