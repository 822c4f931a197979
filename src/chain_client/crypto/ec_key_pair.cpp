/*
 * Holds a secp256k1 key, derives two kinds of 20-byte hash from its public half and signs RLP
 * transactions. The constructor checks the key and computes the public key once, so the other
 * methods rely on both being valid. signMessage ties the signing steps together: signingPayload
 * adds the chain fields, signature hashes and signs the encoded payload, and v, r and s are then
 * appended to the original items.
 */
#include "chain_client/crypto/ec_key_pair.h"

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <limits>
#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "chain_client/crypto/secp256k1_context.h"
#include "chain_client/utils/rlp.h"
#include "common/log.h"
#include "common/secure_memory.h"

namespace zw::chain {

ECKeyPair::ECKeyPair(const Bytes& privateKeyBytes) : privateKeyBytes_(privateKeyBytes) {
  if (privateKeyBytes.empty()) {
    throw FormatError("Invalid radix-16 number: empty private key");
  }
  // Leading zero bytes beyond 32 do not change the number.
  size_t first = 0;
  while (first + 32 < privateKeyBytes.size() && privateKeyBytes[first] == 0) ++first;
  // 33 bytes starting with 00 give first = 1 and pass; 33 bytes starting with 01 leave first at 0
  // and are refused.
  if (privateKeyBytes.size() - first > 32) {
    throw std::invalid_argument("invalid private key.");
  }
  // Pads on the left: a 30-byte key becomes two zero bytes followed by its 30 bytes.
  privateKey32_.assign(32 - (privateKeyBytes.size() - first), 0);
  privateKey32_.insert(privateKey32_.end(), privateKeyBytes.begin() + first, privateKeyBytes.end());

  const secp256k1_context* ctx = secpContext();
  secp256k1_pubkey pub;
  // The verify call rejects zero and values not below the curve order.
  if (secp256k1_ec_seckey_verify(ctx, privateKey32_.data()) != 1 ||
      secp256k1_ec_pubkey_create(ctx, &pub, privateKey32_.data()) != 1) {
    // A destructor does not run for an object whose constructor throws, so the private bytes are
    // wiped here.
    secureWipe(privateKey32_);
    secureWipe(privateKeyBytes_);
    throw std::invalid_argument("invalid private key.");
  }
  publicKeyBytes_.resize(65);
  // On input len is the room in the buffer, on output the bytes written; the uncompressed form
  // needs all 65.
  size_t len = publicKeyBytes_.size();
  secp256k1_ec_pubkey_serialize(ctx, publicKeyBytes_.data(), &len, &pub, SECP256K1_EC_UNCOMPRESSED);
}

ECKeyPair::ECKeyPair(const ECKeyPair& other) = default;

ECKeyPair& ECKeyPair::operator=(const ECKeyPair& other) {
  // Without this test, assigning a pair to itself would wipe the key before copying it.
  if (this != &other) {
    // Wiped before the assignment, which may free the old buffer with the key still in it.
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
    // A random draw fails only when it is zero or not below the curve order, so a second round is
    // extremely rare.
    if (secp256k1_ec_seckey_verify(secpContext(), key.data()) == 1) return key;
  }
}

ECKeyPair ECKeyPair::generatePair() {
  Bytes key = generatePrivateKey();
  ECKeyPair pair(key);
  // The pair has its own copy by now, so this one can be cleared.
  secureWipe(key);
  return pair;
}

BigInt ECKeyPair::publicKeyX() const {
  // Byte 0 is the 04 marker, bytes 1 to 32 are X and bytes 33 to 64 are Y.
  return HexToBigInt::bigInt(Bytes(publicKeyBytes_.begin() + 1, publicKeyBytes_.begin() + 33));
}

BigInt ECKeyPair::publicKeyY() const {
  return HexToBigInt::bigInt(Bytes(publicKeyBytes_.begin() + 33, publicKeyBytes_.end()));
}

Bytes ECKeyPair::minimalCoordinates() const {
  // Going through BigInt drops leading zero bytes: when X starts with a single 00, the result has
  // 63 bytes. Padding it would change pubKeyHash() and address() for such keys.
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

namespace {

// The first byte of the value's minimal big-endian form is below 0x80.
bool firstByteBelow80(const unsigned char* value32) {
  // Stops at index 31 at the latest, so an all-zero value reads its last byte. For 00 9f ... the
  // byte tested is 9f and the answer is false, although the first stored byte is 00.
  size_t i = 0;
  while (i < 31 && value32[i] == 0) ++i;
  return value32[i] < 0x80;
}

}  // namespace

ECSignature ECKeyPair::signature(const Bytes& message, int64_t chainId,
                                 HashAlgorithm algorithm) const {
  const Bytes digest = Brevik_Hash::hash(algorithm, message);
  const secp256k1_context* ctx = secpContext();

  // The first attempt uses the plain RFC 6979 nonce, so signatures agree with
  // other standard signers; later ones add the attempt number as extra data.
  unsigned char extra[32] = {};
  for (int attempt = 0; attempt < kMaxSigningAttempts; ++attempt) {
    // The nonce is deterministic, so without a changing byte each retry would give the same r and
    // s. The attempt number stays below 64 and fits one byte.
    extra[31] = static_cast<unsigned char>(attempt);
    secp256k1_ecdsa_recoverable_signature sig;
    if (secp256k1_ecdsa_sign_recoverable(ctx, &sig, digest.data(), privateKey32_.data(), nullptr,
                                         attempt == 0 ? nullptr : extra) != 1) {
      continue;
    }
    unsigned char compact[64];
    int recoveryId = 0;
    secp256k1_ecdsa_recoverable_signature_serialize_compact(ctx, compact, &recoveryId, &sig);
    // compact holds r and then s. libsecp256k1 returns the lower of the two possible s values, so
    // s rarely fails here, while r fails about half the time and retries are normal.
    if (!firstByteBelow80(compact) || !firstByteBelow80(compact + 32)) continue;

    if (isLogEnabled(LogChannel::Web3Zor)) {
      logPrint(LogChannel::Web3Zor, "found!! [recId : " + std::to_string(recoveryId) + "]");
    }
    BigInt r = HexToBigInt::bigInt(Bytes(compact, compact + 32));
    BigInt s = HexToBigInt::bigInt(Bytes(compact + 32, compact + 64));
    int64_t v = recoveryId;
    if (algorithm == HashAlgorithm::Keccak256) {
      // 38 is 35 plus the highest recovery id, 3, so the sum below cannot overflow int64_t.
      if (chainId > (std::numeric_limits<int64_t>::max() - 38) / 2) {
        throw std::invalid_argument("chain id too large.");
      }
      // Chain id 1 with recovery id 0 gives 37, and with recovery id 1 gives 38. A negative chain
      // id gives 27 plus the recovery id.
      v += chainId >= 0 ? 2 * chainId + 35 : 27;
    }
    return ECSignature(std::move(r), std::move(s), v);
  }
  throw std::runtime_error("Could not construct a recoverable key. Are your credentials valid?");
}

RlpItem::List ECKeyPair::signingPayload(const RlpItem::List& items, int64_t chainId, int64_t forkId,
                                        HashAlgorithm algorithm) {
  RlpItem::List payload = items;
  if (chainId < 0) return payload;
  payload.emplace_back(BigIntExtension::bytes(chainId));
  if (algorithm == HashAlgorithm::SHA3_256) {
    // Multiplied as BigInt, since the product of two int64_t values may not fit one. Chain id 5
    // and fork id 3 append 5, 15 and an empty string.
    payload.emplace_back(BigIntExtension::bytes(BigInt(chainId) * forkId));
  } else {
    payload.emplace_back(Bytes{});
  }
  payload.emplace_back(Bytes{});
  return payload;
}

Bytes ECKeyPair::signMessage(const RlpItem::List& items, int64_t chainId, int64_t forkId,
                             HashAlgorithm algorithm) const {
  if (isLogEnabled(LogChannel::Web3Zor)) {
    logPrint(LogChannel::Web3Zor, "txMessage : " + hex::encode(encodeRlp(items)));
  }
  const Bytes encoded = encodeRlp(signingPayload(items, chainId, forkId, algorithm));
  if (isLogEnabled(LogChannel::Web3Zor)) {
    logPrint(LogChannel::Web3Zor, "encodedTransaction : " + hex::encode(encoded));
  }
  const ECSignature sig = signature(encoded, chainId, algorithm);

  // Starts again from the plain items: the chain fields are signed over but not sent. Ten items
  // therefore become thirteen.
  RlpItem::List signedItems = items;
  signedItems.emplace_back(BigIntExtension::bytes(sig.v()));
  signedItems.emplace_back(BigIntExtension::bytes(sig.r()));
  signedItems.emplace_back(BigIntExtension::bytes(sig.s()));
  return encodeRlp(signedItems);
}

}  // namespace zw::chain
