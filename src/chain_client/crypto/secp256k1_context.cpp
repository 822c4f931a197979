/*
 * Supplies random bytes from the operating system and the one libsecp256k1 context that the
 * signing code shares. The first secpContext() call creates the context and blinds it with a
 * random seed; later calls return the same pointer.
 */
#include "chain_client/crypto/secp256k1_context.h"

#include <secp256k1.h>
#include <sys/random.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include "common/secure_memory.h"

namespace zw::chain {

void secureRandomBytes(unsigned char* buf, unsigned long size) {
  unsigned long done = 0;
  while (done < size) {
    // getrandom may deliver fewer bytes than asked, so each round continues at buf + done. An
    // interrupted call delivered nothing and is repeated.
    const ssize_t got = getrandom(buf + done, size - done, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("secure random source failed");
    }
    done += static_cast<unsigned long>(got);
  }
}

const secp256k1_context* secpContext() {
  // The language runs a static initializer once even when threads arrive together, and the others
  // wait for it.
  static secp256k1_context* ctx = [] {
    // Destroyed on any way out but success: a failed attempt is made again
    // on the next call and must leave nothing behind.
    struct Destroy {
      void operator()(secp256k1_context* c) const { secp256k1_context_destroy(c); }
    };
    std::unique_ptr<secp256k1_context, Destroy> c(
        secp256k1_context_create(SECP256K1_CONTEXT_SIGN | SECP256K1_CONTEXT_VERIFY));
    unsigned char seed[32];
    bool randomized = false;
    try {
      secureRandomBytes(seed, sizeof seed);
      randomized = secp256k1_context_randomize(c.get(), seed) == 1;
    } catch (...) {
      // The seed is wiped on the failure path as well as after success, because it determines the
      // blinding.
      secureWipe(seed, sizeof seed);
      throw;
    }
    secureWipe(seed, sizeof seed);
    if (!randomized) throw std::runtime_error("secp256k1 context randomization failed");
    // Ownership passes to the static pointer, which keeps the context until the process ends.
    return c.release();
  }();
  return ctx;
}

}  // namespace zw::chain
