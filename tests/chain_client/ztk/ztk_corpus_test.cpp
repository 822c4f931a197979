// Runs the decoder's fuzz property over the seed corpus and over every
// truncation and single-byte change of each seed, so that the ordinary and
// the sanitizer builds check it without a fuzzing engine.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "chain_client/utils/hex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace zw::chain {
namespace {

std::filesystem::path corpusDir() {
  const char* root = std::getenv("ZW_SOURCE_DIR");
  return std::filesystem::path(root ? root : ".") / "fuzz" / "corpus" / "ztk_decode";
}

Bytes readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ZtkCorpus, SeedsAndTheirNeighboursHoldTheDecodeProperty) {
  const auto dir = corpusDir();
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  bool any = false;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const Bytes seed = readFile(entry.path());
    ASSERT_FALSE(seed.empty()) << entry.path();
    any = true;
    for (size_t n = 0; n <= seed.size(); ++n) LLVMFuzzerTestOneInput(seed.data(), n);
    for (size_t i = 0; i < seed.size(); ++i) {
      for (uint8_t b : {uint8_t{0x00}, uint8_t{0x80}, uint8_t{0xc0}, uint8_t{0xff},
                        static_cast<uint8_t>(seed[i] + 1), static_cast<uint8_t>(seed[i] - 1)}) {
        Bytes changed = seed;
        changed[i] = b;
        LLVMFuzzerTestOneInput(changed.data(), changed.size());
      }
    }
  }
  EXPECT_TRUE(any) << "no seeds in " << dir;
}

}  // namespace
}  // namespace zw::chain
