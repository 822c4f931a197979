/*
 * Keeps two secp256k1 constants as function-local statics, parsed on first use and then shared by
 * reference.
 */
#include "chain_client/crypto/curve.h"

namespace zw::chain::curve {

const BigInt& n() {
  static const BigInt value("0xfffffffffffffffffffffffffffffffebaaedce6af48a03bbfd25e8cd0364141");
  return value;
}

const BigInt& p() {
  static const BigInt value("0xfffffffffffffffffffffffffffffffffffffffffffffffffffffffefffffc2f");
  return value;
}

}  // namespace zw::chain::curve
