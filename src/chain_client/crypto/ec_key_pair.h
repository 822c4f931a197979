#pragma once

#include <cstdint>

#include "chain_client/crypto/ec_signature.h"
#include "chain_client/crypto/hash.h"
#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp_item.h"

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

  // Signs the message's SHA3-256 or Keccak-256 digest with an RFC 6979 nonce.
  // r and s are kept only when the first byte of each, in minimal form, is
  // below 0x80; otherwise the signer tries again with a counter as extra nonce
  // data, and after kMaxSigningAttempts throws std::runtime_error "Could not
  // construct a recoverable key. Are your credentials valid?".
  // v: the recovery id for SHA3_256; for Keccak256 the recovery id plus
  // 2·chainId + 35 (EIP-155), or plus 27 for a negative chainId.
  ECSignature signature(const Bytes& message, int64_t chainId, HashAlgorithm algorithm) const;

  // The signed transaction: the RLP list of the items followed by v, r and s,
  // signed over signingPayload(items, chainId, forkId, algorithm).
  Bytes signMessage(const RlpItem::List& items, int64_t chainId, int64_t forkId,
                    HashAlgorithm algorithm) const;

  // The items followed, for a chainId of 0 or more, by chainId, chainId·forkId
  // and an empty string (SHA3_256) or by chainId and two empty strings
  // (Keccak256, EIP-155); a negative chainId appends nothing.
  static RlpItem::List signingPayload(const RlpItem::List& items, int64_t chainId, int64_t forkId,
                                      HashAlgorithm algorithm);

  static constexpr int kMaxSigningAttempts = 64;

 private:
  Bytes minimalCoordinates() const;

  Bytes privateKeyBytes_;
  Bytes privateKey32_;
  Bytes publicKeyBytes_;
};

}  // namespace zw::chain
