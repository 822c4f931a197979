#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::keystore {

using chain::Bytes;

// Base58 in the Bitcoin alphabet, and Base58Check: the data followed by the
// first 4 bytes of its double SHA-256.
class Base58Check {
 public:
  static constexpr std::string_view ALPHABET =
      "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz";

  static Bytes sha256Hash(const Bytes& bytes);
  static Bytes sha256DoubleHash(const Bytes& bytes);
  // bytes + the first 4 bytes of sha256DoubleHash(bytes).
  static Bytes addCheckHash(const Bytes& bytes);

  // Each leading zero byte becomes "1". Empty input: std::invalid_argument.
  static std::string rawBytesToBase58(const Bytes& bytes);
  // rawBytesToBase58(addCheckHash(bytes)).
  static std::string bytesToBase58(const Bytes& bytes);
  // Every decoded byte, check hash included and not verified. A character
  // outside the alphabet: Base58Error "Invalid character for Base58Check".
  static Bytes base58ToRawBytes(std::string_view text);
  // The data of Base58Check text with its check hash verified and removed.
  // Shorter than 4 bytes, a wrong check hash, or longer than
  // kMaxCheckedLength characters: Base58Error.
  static Bytes base58CheckToBytes(std::string_view text);

  // The longest Base58Check text the wallet reads: a compressed private key
  // (38 bytes) takes 52 characters, an address (25 bytes) at most 35. The
  // cost of decoding grows with the square of the length, so a longer text,
  // which would be refused anyway, is refused before it is decoded: a
  // megabyte-long "address" in a keystore file would otherwise hold the
  // import for half an hour.
  static constexpr std::size_t kMaxCheckedLength = 52;
};

}  // namespace zw::keystore
