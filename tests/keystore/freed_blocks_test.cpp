// The program's every freed block is looked at while a test watches: a
// private key found in one was left behind unwiped, to be read by whatever
// later reads that memory (a crash dump, a swapped page).
#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "chain_client/utils/hex.h"
#include "keystore/bitcoin_wif_tools.h"

namespace {

std::atomic<const unsigned char*> g_watchedKey{nullptr};  // 32 bytes while watching
std::atomic<int> g_blocksHoldingKey{0};

void lookAtFreedBlock(void* block) {
  const unsigned char* key = g_watchedKey.load(std::memory_order_acquire);
  if (block == nullptr || key == nullptr) return;
  if (::memmem(block, ::malloc_usable_size(block), key, 32) != nullptr) ++g_blocksHoldingKey;
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = std::malloc(size != 0 ? size : 1)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* block) noexcept {
  lookAtFreedBlock(block);
  std::free(block);
}
void operator delete[](void* block) noexcept { ::operator delete(block); }
void operator delete(void* block, std::size_t) noexcept { ::operator delete(block); }
void operator delete[](void* block, std::size_t) noexcept { ::operator delete(block); }

namespace zw::keystore {
namespace {

TEST(FreedBlocks, AWifLeavesNoCopyOfItsKeyBehind) {
  const Bytes key =
      chain::hex::decode("c87509a1c067bbde78beb793e6fa76530b6382a4c0241e5e4a9ec0a0f44dc0d3");
  for (const bool mainNet : {true, false}) {
    SCOPED_TRACE(mainNet ? "main network" : "test network");
    g_blocksHoldingKey = 0;
    g_watchedKey.store(key.data(), std::memory_order_release);
    const std::string wif = BitcoinWifTools::wifFromPrivateKey(key, mainNet);
    g_watchedKey.store(nullptr, std::memory_order_release);
    EXPECT_EQ(BitcoinWifTools::wifToPrivateKey(wif), key) << "the watch itself changed nothing";
    EXPECT_EQ(g_blocksHoldingKey.load(), 0) << "freed blocks that still held the key";
  }
}

}  // namespace
}  // namespace zw::keystore
