/*
 * Writes a signature as fixed-width hex and recovers the signer's public key from it. Recovery
 * checks the ranges of v, r and s first, then hands libsecp256k1 fixed 32-byte values. No step
 * changes the signature.
 */
#include "chain_client/crypto/ec_signature.h"

#include <secp256k1.h>
#include <secp256k1_recovery.h>

#include <stdexcept>

#include "chain_client/crypto/curve.h"
#include "chain_client/crypto/secp256k1_context.h"
#include "chain_client/utils/rlp.h"

namespace zw::chain {
namespace {

std::string hex64(const BigInt& value) {
  std::string digits = BigIntExtension::toHexString(value);
  // Keeps r and s at fixed positions in the joined text: a value of 1 becomes 63 zeros and a 1.
  if (digits.size() < 64) digits.insert(0, 64 - digits.size(), '0');
  return digits;
}

}  // namespace

std::string ECSignature::toRawHex() const { return hex64(r_) + hex64(s_); }

Bytes ECSignature::recoverPublicKey(const BigInt& e) const {
  // An Ethereum v such as 27 or 37 is refused here; it is not reduced to a recovery id.
  if (v_ < 0 || v_ > 3) throw std::invalid_argument("invalid recovery id.");
  if (r_ <= 0 || s_ <= 0 || r_ >= curve::n() || s_ >= curve::n()) {
    throw std::invalid_argument("invalid signature.");
  }
  // For v of 2 or 3 the point's X was r + n, so that sum must still be a field element. For 0 and
  // 1, v / 2 is 0 and the test passes for each r already below n.
  if (r_ + (v_ / 2) * curve::n() >= curve::p()) throw std::invalid_argument("X too large");

  Bytes compact = RLPBigInt::toRlp(r_, 256);
  const Bytes s32 = RLPBigInt::toRlp(s_, 256);
  compact.insert(compact.end(), s32.begin(), s32.end());
  // e mod n gives the same point as e itself and always fits 32 bytes.
  const Bytes message = RLPBigInt::toRlp(abs(e) % curve::n(), 256);

  const secp256k1_context* ctx = secpContext();
  secp256k1_ecdsa_recoverable_signature signature;
  secp256k1_pubkey key;
  // Recovery itself can still fail, for instance when no curve point has the X that r and v
  // describe.
  if (secp256k1_ecdsa_recoverable_signature_parse_compact(ctx, &signature, compact.data(),
                                                          static_cast<int>(v_)) != 1 ||
      secp256k1_ecdsa_recover(ctx, &key, &signature, message.data()) != 1) {
    throw std::invalid_argument("invalid signature.");
  }
  Bytes out(65);
  size_t length = out.size();
  secp256k1_ec_pubkey_serialize(ctx, out.data(), &length, &key, SECP256K1_EC_UNCOMPRESSED);
  return out;
}

}  // namespace zw::chain
