#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zw {

// Overwrites memory in a way the optimiser may not drop. For private keys,
// derived keys and passwords once they are no longer needed.
void secureWipe(void* data, std::size_t size);
void secureWipe(std::vector<uint8_t>& bytes);
void secureWipe(std::string& text);

// Holds a secret and wipes it when it goes out of scope.
template <typename T>
class WipeOnExit {
 public:
  explicit WipeOnExit(T& secret) : secret_(secret) {}
  ~WipeOnExit() { secureWipe(secret_); }
  WipeOnExit(const WipeOnExit&) = delete;
  WipeOnExit& operator=(const WipeOnExit&) = delete;

 private:
  T& secret_;
};

// Called with every block a SecretBuffer gives back, after it was wiped and
// before it is freed, so a test can read what the block still holds. Null
// (the default) in the program.
using SecretReleaseHook = void (*)(const void* data, std::size_t size);
void setSecretReleaseHook(SecretReleaseHook hook);

namespace detail {
void releaseSecretBlock(void* data, std::size_t size);

// Wipes every block it frees: a buffer that grows leaves no copy of its
// earlier contents behind in freed memory.
template <typename T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() = default;
  template <typename U>
  WipingAllocator(const WipingAllocator<U>&) {}
  T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
  void deallocate(T* p, std::size_t n) {
    releaseSecretBlock(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }
  template <typename U>
  bool operator==(const WipingAllocator<U>&) const {
    return true;
  }
};
}  // namespace detail

// A secret (a password, a PIN, a key's text) as UTF-8 bytes, wiped whenever
// memory that held it is released. Every byte lives in the heap block of a
// vector (no short-string buffer inside the object that a move would copy
// and leave behind). Moves only: a copy is made on purpose, with clone().
class SecretBuffer {
 public:
  SecretBuffer() = default;
  explicit SecretBuffer(std::string_view text) { append(text); }
  SecretBuffer(SecretBuffer&& other) noexcept = default;
  SecretBuffer& operator=(SecretBuffer&& other) noexcept;
  SecretBuffer(const SecretBuffer&) = delete;
  SecretBuffer& operator=(const SecretBuffer&) = delete;
  ~SecretBuffer() { clear(); }

  SecretBuffer clone() const { return SecretBuffer(view()); }

  bool empty() const { return bytes_.empty(); }
  std::size_t size() const { return bytes_.size(); }
  std::string_view view() const { return {bytes_.data(), bytes_.size()}; }
  void append(std::string_view text) { bytes_.insert(bytes_.end(), text.begin(), text.end()); }
  // Drops the last byte (a deleted digit), overwriting it.
  void removeLast() {
    if (bytes_.empty()) return;
    bytes_.back() = 0;
    bytes_.pop_back();
  }
  // Wipes the contents; the buffer is empty after.
  void clear();

  // Equal contents, compared in time that does not depend on where they differ.
  bool equals(const SecretBuffer& other) const;

  // Calls `use` with the secret as a std::string, for the core's calls that
  // take one, and wipes that string afterwards (also when `use` throws).
  template <typename F>
  decltype(auto) withString(F&& use) const {
    std::string text(view());
    const WipeOnExit wipe(text);
    return use(static_cast<const std::string&>(text));
  }

 private:
  std::vector<char, detail::WipingAllocator<char>> bytes_;
};

}  // namespace zw
