/*
 * Produces random bytes and random UUID texts, both from the secure source. Each call draws afresh
 * and keeps no state.
 */
#include "keystore/random_generator.h"

#include <stdexcept>

#include "chain_client/crypto/secp256k1_context.h"

namespace zw::keystore {

Bytes RandomGenerator::generate(int bits) {
  if (bits < 0) throw std::invalid_argument("negative number of random bits");
  // Division drops odd bits: 12 bits give one byte, fewer than 8 give none, and the empty result
  // must return before out[0] is read.
  Bytes out(static_cast<size_t>(bits) / 8);
  if (out.empty()) return out;
  chain::secureRandomBytes(out.data(), out.size());
  // Redrawing a zero keeps the first byte uniform over 1..255.
  while (out[0] == 0) chain::secureRandomBytes(out.data(), 1);
  return out;
}

std::string RandomGenerator::uuid() {
  unsigned char b[16];
  chain::secureRandomBytes(b, sizeof b);
  b[6] = static_cast<unsigned char>((b[6] & 0x0f) | 0x40);  // version 4
  b[8] = static_cast<unsigned char>((b[8] & 0x3f) | 0x80);  // RFC 4122 variant
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(36);
  for (size_t i = 0; i < sizeof b; ++i) {
    // Dashes before bytes 4, 6, 8 and 10 group the 32 digits as 8-4-4-4-12, 36 characters in all.
    if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
    out.push_back(kDigits[b[i] >> 4]);
    out.push_back(kDigits[b[i] & 0x0f]);
  }
  return out;
}

}  // namespace zw::keystore
