#include "chain_client/crypto/secp256k1_context.h"

#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

#include "common/runtime_library.h"
#include "common/secure_memory.h"

namespace zw::chain {

void secureRandomBytes(unsigned char* buf, unsigned long size) {
  unsigned long done = 0;
  while (done < size) {
    const ssize_t got = getrandom(buf + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("secure random source failed");
    }
    done += static_cast<unsigned long>(got);
  }
}

namespace {

Secp256k1 openSecp256k1() {
  // The package's runtime library, built with its recovery module.
  const RuntimeLibrary library("libsecp256k1.so.1");
  Secp256k1 secp{};
  library.resolve("secp256k1_ec_seckey_verify", secp.ec_seckey_verify);
  library.resolve("secp256k1_ec_pubkey_create", secp.ec_pubkey_create);
  library.resolve("secp256k1_ec_pubkey_serialize", secp.ec_pubkey_serialize);
  library.resolve("secp256k1_ecdsa_sign_recoverable", secp.ecdsa_sign_recoverable);
  library.resolve("secp256k1_ecdsa_recoverable_signature_serialize_compact",
                  secp.ecdsa_recoverable_signature_serialize_compact);
  library.resolve("secp256k1_ecdsa_recoverable_signature_parse_compact",
                  secp.ecdsa_recoverable_signature_parse_compact);
  library.resolve("secp256k1_ecdsa_recover", secp.ecdsa_recover);
  decltype(&::secp256k1_context_create) create = nullptr;
  decltype(&::secp256k1_context_randomize) randomize = nullptr;
  decltype(&::secp256k1_context_destroy) destroy = nullptr;
  library.resolve("secp256k1_context_create", create);
  library.resolve("secp256k1_context_randomize", randomize);
  library.resolve("secp256k1_context_destroy", destroy);

  secp256k1_context* context = create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
  unsigned char seed[32];
  try {
    secureRandomBytes(seed, sizeof seed);
  } catch (...) {
    secureWipe(seed, sizeof seed);
    destroy(context);
    throw;
  }
  const bool randomized = randomize(context, seed) == 1;
  secureWipe(seed, sizeof seed);
  if (!randomized) {
    destroy(context);
    throw std::runtime_error("secp256k1 context randomization failed");
  }
  secp.context = context;
  return secp;
}

}  // namespace

const Secp256k1& secp256k1() {
  // A throwing initialiser is run again on the next call, so a failure is
  // reported to every caller rather than remembered as a half-made table.
  static const Secp256k1 library = openSecp256k1();
  return library;
}

}  // namespace zw::chain
