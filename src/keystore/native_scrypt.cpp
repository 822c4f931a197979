#include "keystore/native_scrypt.h"

#include <dlfcn.h>

namespace zw::keystore {

uint64_t scryptMemoryLimit(uint64_t n, uint64_t r, uint64_t p) {
  // 128·r·(N+2) for the table V plus 128·r·p for the blocks B, as the library
  // counts them, and 1 MiB to spare. Refuse what would overflow.
  if (n == 0 || r == 0 || p == 0 || n > (uint64_t{1} << 32) || r > (1u << 16) || p > (1u << 16)) {
    return 0;
  }
  const uint64_t table = 128 * r * (n + 2);
  const uint64_t blocks = 128 * r * p;
  return table + blocks + (uint64_t{1} << 20);
}

NativeScryptFn nativeScrypt() {
  // Looked up in the process rather than called directly, so the derivation
  // uses whatever routine the program exports under the native name.
  static const NativeScryptFn fn =
      reinterpret_cast<NativeScryptFn>(dlsym(RTLD_DEFAULT, "crypto_scrypt"));
  return fn;
}

}  // namespace zw::keystore
