#pragma once

#include <optional>
#include <string_view>

#include "chain_client/utils/hex.h"

namespace zw::keystore {

using chain::Bytes;

// The session cipher shared with partner services: both sides build the same
// AES key from the session token and the citizen random, and the same IV from
// the token. The key is never stored; flows build it when they need it.
class KeyDerivationMethod {
 public:
  // 64 letters and digits; the key takes the first 52.
  static constexpr std::string_view TOKEN_PATTERN = "^([a-zA-Z0-9]{52})([a-zA-Z0-9]{12})$";
  // An optional "0x" and 20 hexadecimal digits; the key takes digits 5 to 16.
  static constexpr std::string_view CITIZEN_RANDOM_PATTERN =
      "^(0x)?[a-fA-F0-9]{4}([a-fA-F0-9]{12})[a-fA-F0-9]{4}$";

  // The 32-byte session key: the token's first 52 characters followed by 12
  // hexadecimal digits, read as hexadecimal. The digits are the citizen
  // random's 5th to 16th, or, for an empty citizen random, the last 6 bytes of
  // SHA3-256 applied twice to the token's bytes. No key when an input does
  // not match its pattern; a token that matches but is not hexadecimal fails
  // with chain::FormatError.
  static std::optional<Bytes> makeKey(std::string_view citizenRandom, std::string_view token);

  // The last 16 bytes of SHA3-256 of the token's bytes; nothing for an empty
  // token. A token that is not hexadecimal: chain::FormatError.
  static std::optional<Bytes> initialVector(std::string_view token);

  // AES-CBC with PKCS7 padding; a 16-, 24- or 32-byte key selects AES-128,
  // -192 or -256. The ciphertext is whole 16-byte blocks, never empty.
  // Another key size or an IV that is not 16 bytes: SessionCipherError.
  static Bytes encrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
  // The plaintext, or nothing when the key or the IV is missing. Padding that
  // is not PKCS7 (wrong key, damaged data): SessionCipherError.
  static std::optional<Bytes> decrypt(const std::optional<Bytes>& key,
                                      const std::optional<Bytes>& iv, const Bytes& data);

  // 32 bytes from the secure random source, each 1..255 and never equal to
  // the byte before it: the nonce of the mutual authentication.
  static Bytes random();
};

}  // namespace zw::keystore
