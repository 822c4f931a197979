#include "keystore/random_generator.h"

#include <stdexcept>

#include "chain_client/crypto/secp256k1_context.h"

namespace zw::keystore {

Bytes RandomGenerator::generate(int bits) {
  if (bits < 0) throw std::invalid_argument("negative number of random bits");
  Bytes out(static_cast<size_t>(bits) / 8);
  if (out.empty()) return out;
  chain::secureRandomBytes(out.data(), out.size());
  // Redrawing a zero keeps the first byte uniform over 1..255.
  while (out[0] == 0) chain::secureRandomBytes(out.data(), 1);
  return out;
}

}  // namespace zw::keystore
