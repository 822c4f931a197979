#include "common/secure_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace zw {
namespace {

// What every released block still held when it was handed back.
std::vector<std::string> gReleased;

void recordRelease(const void* data, std::size_t size) {
  gReleased.emplace_back(static_cast<const char*>(data), size);
}

class SecretBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gReleased.clear();
    setSecretReleaseHook(recordRelease);
  }
  void TearDown() override { setSecretReleaseHook(nullptr); }

  static bool allZero(const std::string& block) {
    return std::all_of(block.begin(), block.end(), [](char c) { return c == 0; });
  }
  static void expectEveryReleaseWiped() {
    for (const std::string& block : gReleased) EXPECT_TRUE(allZero(block)) << block;
  }
};

// A buffer typed into one character at a time moves to a larger block many
// times; none of the blocks it left may keep the characters typed so far.
TEST_F(SecretBufferTest, GrowingLeavesNoCopyInTheBlocksItOutgrew) {
  const std::string password = "correct horse battery staple, 37 chars";
  {
    SecretBuffer typed;
    for (char c : password) typed.append(std::string_view(&c, 1));
    EXPECT_EQ(typed.view(), password);
  }
  ASSERT_GT(gReleased.size(), 2u);
  std::size_t largest = 0;
  for (const std::string& block : gReleased) largest = std::max(largest, block.size());
  EXPECT_GE(largest, password.size());
  expectEveryReleaseWiped();
}

// Short secrets (a six-digit PIN) live in a heap block too: a short-string
// buffer inside the object would be released without passing through here.
TEST_F(SecretBufferTest, MovedAndReassignedBuffersWipeWhatTheyHeld) {
  {
    SecretBuffer pin("246801");
    SecretBuffer moved(std::move(pin));
    EXPECT_TRUE(pin.empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
    SecretBuffer other("old-secret");
    other = std::move(moved);
    EXPECT_EQ(other.view(), "246801");
    ASSERT_EQ(gReleased.size(), 1u);  // "old-secret"'s block
  }
  ASSERT_EQ(gReleased.size(), 2u);
  EXPECT_EQ(gReleased.back().size(), 6u);
  expectEveryReleaseWiped();
}

// The core's calls take a std::string; the buffer lends one and keeps its
// own contents whatever the call does.
TEST_F(SecretBufferTest, LendsItsContentsAsAStringAndKeepsThemWhenTheCallThrows) {
  const SecretBuffer secret("a password long enough to need the heap");
  EXPECT_EQ(secret.withString([](const std::string& text) { return text; }),
            "a password long enough to need the heap");
  EXPECT_THROW(secret.withString([](const std::string& text) -> int {
    throw std::runtime_error("wrong password for " + std::to_string(text.size()));
  }),
               std::runtime_error);
  EXPECT_EQ(secret.view(), "a password long enough to need the heap");
}

TEST_F(SecretBufferTest, EqualsComparesWholeContents) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  const Case cases[] = {{"", "", true},         {"1234", "1234", true}, {"1234", "1235", false},
                        {"1234", "12345", false}, {"abcd", "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(SecretBuffer(c.a).equals(SecretBuffer(c.b)), c.equal) << c.a << " / " << c.b;
  }
  const SecretBuffer original("clone me");
  const SecretBuffer copy = original.clone();
  EXPECT_TRUE(copy.equals(original));
}

}  // namespace
}  // namespace zw
