/*
 * Compares the digest functions with known answers, then checks that hash() picks the function
 * named by its HashAlgorithm argument. Digests are compared as lower-case hex text.
 */
#include "chain_client/crypto/hash.h"

#include <gtest/gtest.h>

namespace zw::chain {
namespace {

// Copies the characters as bytes with no terminator, so "" becomes an empty input.
Bytes ascii(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Published test vectors (FIPS 202 examples, the Keccak team's reference
// digests as used by Ethereum, FIPS 180 and the RIPEMD-160 paper).
TEST(Hash, KnownAnswers) {
  struct Case {
    const char* name;
    // All four functions share this signature, so one table can drive them although RIPEMD-160
    // returns 20 bytes and the others 32.
    Bytes (*fn)(const Bytes&);
    std::string input;
    std::string digest;
  };
  // SHA3-256 and Keccak-256 differ only in their padding, so even the empty input tells them
  // apart.
  const Case cases[] = {
      {"sha3 empty", &Brevik_Hash::sha3_256, "",
       "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
      {"sha3 abc", &Brevik_Hash::sha3_256, "abc",
       "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
      {"keccak empty", &Brevik_Hash::keccak_256, "",
       "c5d2460186f7233c927e7db2dcc703c0e500b653ca82273b7bfad8045d85a470"},
      {"keccak abc", &Brevik_Hash::keccak_256, "abc",
       "4e03657aea45a94fc7d47ba826c8d667c0d1e6e33a64a036ec44f58fa12d6c45"},
      {"sha256 abc", &Brevik_Hash::sha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"ripemd160 abc", &Brevik_Hash::ripemd160, "abc", "8eb208f7e05d987a9b044a8e98c6b087f15a0bfc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex::encode(c.fn(ascii(c.input))), c.digest) << c.name;
  }
}

TEST(Hash, AlgorithmSelectsTheDigestAndHasItsTextForm) {
  const Bytes in = ascii("zorvane");
  // Without this difference the two dispatch checks below could pass with the algorithms swapped.
  EXPECT_NE(Brevik_Hash::sha3_256(in), Brevik_Hash::keccak_256(in));
  EXPECT_EQ(Brevik_Hash::hash(HashAlgorithm::SHA3_256, in), Brevik_Hash::sha3_256(in));
  EXPECT_EQ(Brevik_Hash::hash(HashAlgorithm::Keccak256, in), Brevik_Hash::keccak_256(in));
  EXPECT_EQ(toString(HashAlgorithm::SHA3_256), "HashAlgorithm.SHA3_256");
  EXPECT_EQ(toString(HashAlgorithm::Keccak256), "HashAlgorithm.Keccak256");
}

}  // namespace
}  // namespace zw::chain
