#pragma once

#include <string_view>

namespace zw::keystore {

// What a Bitcoin recipient must be to count as one: the whole text is one
// address of the main or the test network, nothing before, after or inside
// it. Nothing is trimmed or read out of the text around an address.
class BitcoinAddress {
 public:
  // Base58Check of a pay-to-public-key-hash or pay-to-script-hash version
  // byte and a 20-byte hash, or a segregated-witness address with "bc" or
  // "tb" in front: bech32 for witness version 0 (a 20- or 32-byte program),
  // bech32m for versions 1 to 16 (2 to 40 bytes), in one case throughout.
  static bool isAddress(std::string_view text);

  // The two checks on their own.
  static bool isBase58Address(std::string_view text);
  static bool isSegwitAddress(std::string_view text);
};

}  // namespace zw::keystore
