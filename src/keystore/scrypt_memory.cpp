#include "keystore/scrypt_memory.h"

#include <openssl/crypto.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace zw::keystore::scrypt_memory {
namespace {

std::mutex gLargeMutex;
// The large blocks in use and their mapped sizes; a handful at most.
std::vector<std::pair<void*, std::size_t>> gLarge;
// How many there are, so that freeing a small block takes no lock while
// none is in use (nearly always).
std::atomic<int> gLargeCount{0};
std::atomic<bool> gInstalled{false};

// The mapped size of a large block, removed from the list; 0 when `block`
// is not one.
std::size_t takeLarge(void* block) {
  if (gLargeCount.load(std::memory_order_acquire) == 0) return 0;
  std::lock_guard lock(gLargeMutex);
  const auto found = std::find_if(gLarge.begin(), gLarge.end(),
                                  [block](const auto& entry) { return entry.first == block; });
  if (found == gLarge.end()) return 0;
  const std::size_t size = found->second;
  gLarge.erase(found);
  gLargeCount.fetch_sub(1, std::memory_order_release);
  return size;
}

std::size_t largeSize(const void* block) {
  if (gLargeCount.load(std::memory_order_acquire) == 0) return 0;
  std::lock_guard lock(gLargeMutex);
  for (const auto& [start, size] : gLarge) {
    if (start == block) return size;
  }
  return 0;
}

}  // namespace

bool install() {
  if (CRYPTO_set_mem_functions(allocate, reallocate, release) != 1) return false;
  gInstalled = true;
  return true;
}

bool installed() { return gInstalled; }

void* allocate(std::size_t size, const char*, int) {
  if (size == 0) return nullptr;
  if (size < kLargeBlock) return std::malloc(size);
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  std::lock_guard lock(gLargeMutex);
  gLarge.emplace_back(block, size);
  gLargeCount.fetch_add(1, std::memory_order_release);
  return block;
}

void* reallocate(void* block, std::size_t size, const char* file, int line) {
  if (block == nullptr) return allocate(size, file, line);
  if (size == 0) {
    release(block, file, line);
    return nullptr;
  }
  const std::size_t oldSize = largeSize(block);
  // A block of the C library stays one, whatever its new size (only a block
  // allocated large is released in pieces).
  if (oldSize == 0) return std::realloc(block, size);
  void* moved = allocate(size, file, line);
  if (moved == nullptr) return nullptr;
  std::memcpy(moved, block, std::min(oldSize, size));
  release(block, file, line);
  return moved;
}

void release(void* block, const char*, int) {
  if (block == nullptr) return;
  const std::size_t size = takeLarge(block);
  if (size == 0) {
    std::free(block);
    return;
  }
  auto* bytes = static_cast<char*>(block);
  for (std::size_t at = 0; at < size; at += kReleasePiece) {
    madvise(bytes + at, std::min(kReleasePiece, size - at), MADV_DONTNEED);
  }
  munmap(block, size);
}

bool isLargeBlock(const void* block) { return largeSize(block) != 0; }

}  // namespace zw::keystore::scrypt_memory
