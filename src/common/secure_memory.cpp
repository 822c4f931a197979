#include "common/secure_memory.h"

#include <openssl/crypto.h>

namespace zw {
namespace {

std::atomic<SecretReleaseHook> gReleaseHook{nullptr};

}  // namespace

void secureWipe(void* data, std::size_t size) {
  if (data != nullptr && size > 0) OPENSSL_cleanse(data, size);
}

void secureWipe(std::vector<uint8_t>& bytes) { secureWipe(bytes.data(), bytes.capacity()); }

void secureWipe(std::string& text) { secureWipe(text.data(), text.capacity()); }

void setSecretReleaseHook(SecretReleaseHook hook) { gReleaseHook.store(hook); }

namespace detail {

void releaseSecretBlock(void* data, std::size_t size) {
  secureWipe(data, size);
  if (const SecretReleaseHook hook = gReleaseHook.load()) hook(data, size);
}

}  // namespace detail

SecretBuffer& SecretBuffer::operator=(SecretBuffer&& other) noexcept {
  if (this != &other) {
    clear();
    bytes_ = std::move(other.bytes_);
    other.bytes_.clear();
  }
  return *this;
}

void SecretBuffer::clear() {
  secureWipe(bytes_.data(), bytes_.capacity());
  bytes_.clear();
}

bool SecretBuffer::equals(const SecretBuffer& other) const {
  if (size() != other.size()) return false;
  return CRYPTO_memcmp(bytes_.data(), other.bytes_.data(), size()) == 0;
}

}  // namespace zw
