#pragma once

#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::keystore {

using chain::Bytes;

// Private keys in Wallet Import Format.
class BitcoinWifTools {
 public:
  // The compressed form: 0x80 (main network) or 0xEF (test network), the 32
  // key bytes, 0x01, and the check hash, in Base58. The keystore's Bitcoin
  // addresses come from the compressed public key, so a wallet importing
  // this finds the same addresses. Starts with "K"/"L" on the main network
  // and "c" on the test network. A key that is not 32 bytes:
  // std::invalid_argument.
  static std::string wifFromPrivateKey(const Bytes& privateKey, bool mainNet);

  // The 32 key bytes of a WIF of either form (with or without the 0x01
  // compression flag). The check hash and the length are verified
  // (Base58Error); the network prefix is not examined.
  static Bytes wifToPrivateKey(std::string_view wif);
};

}  // namespace zw::keystore
