#include "common/secure_memory.h"

#include <openssl/crypto.h>

namespace zw {

void secureWipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

void secureWipe(std::vector<uint8_t>& bytes) { secureWipe(bytes.data(), bytes.capacity()); }

void secureWipe(std::string& text) { secureWipe(text.data(), text.capacity()); }

}  // namespace zw
