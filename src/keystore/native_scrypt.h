#pragma once

#include <cstdint>

// The native scrypt routine the keystore derives keys with, looked up by its
// C name in the running process. Every program that uses the keystore
// library exports one: the library's own (crypto_scrypt.cpp, over OpenSSL's
// scrypt) unless the program defines another. Returns 0 on success and a
// non-zero value when the parameters are refused or memory runs short; the
// output is then not a key.
extern "C" int8_t crypto_scrypt(const uint8_t* passwd, uint64_t passwdlen, const uint8_t* salt,
                                uint64_t saltlen, uint64_t N, uint32_t r, uint32_t p, uint8_t* buf,
                                uint64_t buflen);

namespace zw::keystore {

using NativeScryptFn = int8_t (*)(const uint8_t*, uint64_t, const uint8_t*, uint64_t, uint64_t,
                                  uint32_t, uint32_t, uint8_t*, uint64_t);

// The routine as the dynamic linker finds it under "crypto_scrypt", looked up
// once and kept; nullptr when the program does not export it.
NativeScryptFn nativeScrypt();

// Bytes of working memory scrypt needs for these parameters, with headroom;
// the limit handed to the library (its own default is far too small).
uint64_t scryptMemoryLimit(uint64_t n, uint64_t r, uint64_t p);

}  // namespace zw::keystore
