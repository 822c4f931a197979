// The native scrypt routine, in a file of its own: a program that links the
// keystore library gets this one unless it brings its own "crypto_scrypt"
// (the library asks the linker for the name, not for this file).
#include <openssl/evp.h>

#include "keystore/native_scrypt.h"
#include "keystore/scrypt_memory.h"

namespace {

// Before anything of the program asks OpenSSL for memory (OpenSSL takes new
// allocation functions only until its first allocation): scrypt's working
// memory is then given back without stalling the other threads
// (scrypt_memory.h). A program that does not link this routine keeps
// OpenSSL's own functions.
const bool gScryptMemoryInstalled = zw::keystore::scrypt_memory::install();

}  // namespace

extern "C" __attribute__((visibility("default"), used)) int8_t crypto_scrypt(
    const uint8_t* passwd, uint64_t passwdlen, const uint8_t* salt, uint64_t saltlen, uint64_t N,
    uint32_t r, uint32_t p, uint8_t* buf, uint64_t buflen) {
  if (buf == nullptr || buflen == 0) return -1;
  const uint64_t maxmem = zw::keystore::scryptMemoryLimit(N, r, p);
  if (maxmem == 0) return -1;
  const int ok = EVP_PBE_scrypt(reinterpret_cast<const char*>(passwd), passwdlen, salt, saltlen, N,
                                r, p, maxmem, buf, buflen);
  return ok == 1 ? 0 : -1;
}
