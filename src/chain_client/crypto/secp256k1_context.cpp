#include "chain_client/crypto/secp256k1_context.h"

#include <secp256k1.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>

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

const secp256k1_context* secpContext() {
  static secp256k1_context* ctx = [] {
    secp256k1_context* c =
        secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY);
    unsigned char seed[32];
    secureRandomBytes(seed, sizeof seed);
    if (secp256k1_context_randomize(c, seed) != 1) {
      secureWipe(seed, sizeof seed);
      throw std::runtime_error("secp256k1 context randomization failed");
    }
    secureWipe(seed, sizeof seed);
    return c;
  }();
  return ctx;
}

}  // namespace zw::chain
