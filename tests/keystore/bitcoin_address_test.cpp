#include "keystore/bitcoin_address.h"

#include <gtest/gtest.h>

#include <string>

namespace zw::keystore {
namespace {

// Base58Check examples of the Bitcoin wiki (key hash, script hash) and of
// the test network, each checked against its double SHA-256 by hand; the
// segregated-witness ones are the published BIP-173 and BIP-350 vectors.
TEST(BitcoinAddressTest, ExactlyOneAddressOfEitherNetworkAndNothingElse) {
  const struct {
    const char* what;
    std::string text;
    bool address;
  } cases[] = {
      {"key hash, main network", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", true},
      {"key hash, the wiki's example", "16UwLL9Risc3QfPqBUvKofHmBQ7wMtjvM", true},
      {"script hash, main network", "3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLy", true},
      {"key hash, test network", "mipcBbFg9gMiCh81Kj8tqqdgoZub1ZJRfn", true},
      {"script hash, test network", "2MzQwSSnBHWHqSAqtTVQ6v47XtaisrJa1Vc", true},
      {"witness v0 key hash, upper case", "BC1QW508D6QEJXTDG4Y5R3ZARVARY0C5XW7KV8F3T4", true},
      {"witness v0 key hash, lower case", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", true},
      {"witness v0 script hash, test network",
       "tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sl5k7", true},
      {"witness v1, 40 bytes",
       "bc1pw508d6qejxtdg4y5r3zarvary0c5xw7kw508d6qejxtdg4y5r3zarvary0c5xw7kt5nd6y", true},
      {"witness v16, 2 bytes", "BC1SW50QGDZ25J", true},

      {"nothing", "", false},
      {"one character changed", "1BoatSLRHtKNngkdXEeobR76b53LETtpyU", false},
      {"one character fewer", "1BoatSLRHtKNngkdXEeobR76b53LETtpy", false},
      {"a blank in front", " 1BoatSLRHtKNngkdXEeobR76b53LETtpyT", false},
      {"a line break after it", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT\n", false},
      {"a line of text after it", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT\nsent by your bank", false},
      {"a scheme in front", "bitcoin:1BoatSLRHtKNngkdXEeobR76b53LETtpyT", false},
      {"a private key in wallet import format",
       "5HueCGU8rMjxEXxiPuD5BDku4MkFqeZyd4dZ1jvhTVqvbTLvyTJ", false},
      {"a zorvane address", "0x0368560b38e90b750ec4", false},
      {"an Ethereum address", "0x0368560b38e90b750ec4227afe9d4402cd2b143a", false},
      {"another network's prefix", "tc1qw508d6qejxtdg4y5r3zarvary0c5xw7kg3g4ty", false},
      {"a wrong bech32 checksum", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t5", false},
      {"witness version 19", "BC13W508D6QEJXTDG4Y5R3ZARVARY0C5XW7KN40WF2", false},
      {"mixed case", "tb1qrp33g0q5c5txsp9arysrx4k6zdkfs4nce4xj0gdcccefvpysxf3q0sL5k7", false},
      {"only a prefix and a checksum", "bc1qqqqqqq", false},
      // Valid checksums over programs no witness version allows (BIP-173
      // and BIP-350's invalid vectors).
      {"witness v0 of 16 bytes", "BC1QR508D6QEJXTDG4Y5R3ZARVARYV98GJ9P", false},
      {"witness v1 of one byte", "bc1pw5dgrnzv", false},
      {"witness v1 of 41 bytes",
       "bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7v8n0nx0muaewav253zgeav", false},
      {"more than four bits of padding",
       "bc1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7v07qwwzcrf", false},
      {"padding bits that are not zero",
       "tb1p0xlxvlhemja6c4dqv22uapctqupfhlxm9h8z3k2e72q4k9hcz7vpggkg4j", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BitcoinAddress::isAddress(c.text), c.address) << c.what << ": " << c.text;
  }
}

// A witness version's own checksum: a version 1 program under version 0's
// checksum, or the reverse, is refused, so is a program of a length its
// version does not allow.
TEST(BitcoinAddressTest, EachWitnessVersionHasItsOwnChecksumAndLengths) {
  const char* v0 = "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4";
  ASSERT_TRUE(BitcoinAddress::isSegwitAddress(v0));
  // The same program and checksum under version 1 ("p"): bech32 where
  // bech32m belongs.
  std::string asV1 = v0;
  asV1[3] = 'p';
  EXPECT_FALSE(BitcoinAddress::isSegwitAddress(asV1));
  EXPECT_FALSE(BitcoinAddress::isBase58Address(v0));
  EXPECT_FALSE(BitcoinAddress::isSegwitAddress("1BoatSLRHtKNngkdXEeobR76b53LETtpyT"));
  // Longer than any address may be.
  EXPECT_FALSE(BitcoinAddress::isAddress(std::string(91, 'q')));
  EXPECT_FALSE(BitcoinAddress::isAddress(std::string(200, '1')));
}

}  // namespace
}  // namespace zw::keystore
