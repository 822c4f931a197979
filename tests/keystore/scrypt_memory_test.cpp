/*
 * Checks the allocation functions that OpenSSL is given for scrypt: they are in use, blocks of
 * kLargeBlock bytes and more are told apart from small ones, and reallocation carries the contents
 * over. isLargeBlock() is the probe throughout: it must hold while a large block lives and stop
 * holding once that block is released or moved.
 */
#include "keystore/scrypt_memory.h"

#include <gtest/gtest.h>
#include <openssl/crypto.h>

#include <cstring>
#include <vector>

namespace zw::keystore::scrypt_memory {
namespace {

// The program's own scrypt routine is linked here, so OpenSSL allocates
// through these functions from the start.
TEST(ScryptMemoryTest, OpenSslAllocatesThroughThemFromTheStart) {
  EXPECT_TRUE(installed());
  void* large = OPENSSL_malloc(kLargeBlock);
  ASSERT_NE(large, nullptr);
  EXPECT_TRUE(isLargeBlock(large));
  OPENSSL_clear_free(large, kLargeBlock);
  EXPECT_FALSE(isLargeBlock(large));
}

TEST(ScryptMemoryTest, OnlyLargeBlocksAreMappedByThemselvesAndAllAreGivenBack) {
  struct Case {
    std::size_t size;
    bool large;
  };
  // The threshold is inclusive: one byte less than kLargeBlock is still an ordinary block.
  const std::vector<Case> cases = {
      {1, false},
      {kLargeBlock - 1, false},
      {kLargeBlock, true},
      // Not a whole number of release pieces or pages.
      {kLargeBlock + 3 * kReleasePiece + 4097, true},
  };
  for (const Case& c : cases) {
    auto* block = static_cast<unsigned char*>(allocate(c.size, __FILE__, __LINE__));
    ASSERT_NE(block, nullptr) << c.size;
    EXPECT_EQ(isLargeBlock(block), c.large) << c.size;
    block[0] = 1;
    block[c.size - 1] = 2;  // the whole block is writable
    release(block, __FILE__, __LINE__);
    EXPECT_FALSE(isLargeBlock(block)) << c.size;
  }
  // A request for nothing gives null, and null may be handed to release().
  EXPECT_EQ(allocate(0, __FILE__, __LINE__), nullptr);
  release(nullptr, __FILE__, __LINE__);
}

TEST(ScryptMemoryTest, ReallocationKeepsTheContentsAcrossTheLargeBoundary) {
  struct Case {
    std::size_t from;
    std::size_t to;
    bool largeAfter;
  };
  const std::vector<Case> cases = {
      {64, 128, false},
      {64, kLargeBlock + 100, false},  // a block of the C library stays one
      {kLargeBlock, kLargeBlock * 2, true},
      {kLargeBlock * 2, kLargeBlock, true},
      {kLargeBlock, 100, false},
  };
  for (const Case& c : cases) {
    auto* block = static_cast<unsigned char*>(allocate(c.from, __FILE__, __LINE__));
    ASSERT_NE(block, nullptr);
    // Only the shorter of the two sizes survives a reallocation, so nothing past it is checked.
    const std::size_t kept = std::min(c.from, c.to);
    // A step of 4093 is just under 4096, so each 4 KiB stretch of the kept part gets a mark at a
    // shifting offset. The marks run from 1 to 251 and are never 0, so fresh zero-filled memory
    // cannot pass for copied data. At i = 4093 the mark is 77 + 1 = 78.
    for (std::size_t i = 0; i < kept; i += 4093) block[i] = static_cast<unsigned char>(i % 251 + 1);
    block[kept - 1] = 0xee;
    auto* moved = static_cast<unsigned char*>(reallocate(block, c.to, __FILE__, __LINE__));
    ASSERT_NE(moved, nullptr) << c.from << " -> " << c.to;
    EXPECT_EQ(isLargeBlock(moved), c.largeAfter) << c.from << " -> " << c.to;
    // Stops before the last kept byte, which holds 0xee in place of a pattern mark.
    for (std::size_t i = 0; i + 1 < kept; i += 4093) {
      ASSERT_EQ(moved[i], static_cast<unsigned char>(i % 251 + 1)) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(moved[kept - 1], 0xee) << c.from << " -> " << c.to;
    // The block may be resized in place. Only an address that was left behind must no longer be
    // known as large.
    if (moved != block) {
      EXPECT_FALSE(isLargeBlock(block));
    }
    release(moved, __FILE__, __LINE__);
  }
  // As C's realloc: from nothing it allocates; to nothing it releases.
  void* fresh = reallocate(nullptr, kLargeBlock, __FILE__, __LINE__);
  EXPECT_TRUE(isLargeBlock(fresh));
  // The block is gone after this call, so no release() follows.
  EXPECT_EQ(reallocate(fresh, 0, __FILE__, __LINE__), nullptr);
  EXPECT_FALSE(isLargeBlock(fresh));
}

}  // namespace
}  // namespace zw::keystore::scrypt_memory
