#pragma once

#include "keystore/cipher_params.h"

namespace zw::keystore {

// AES-128 in counter mode. The initial counter block is the IV followed by
// zero bytes, counted up as one 128-bit big-endian integer.
class AES128_CTR_CipherParams : public CipherParams {
 public:
  static constexpr int BIT_LENGTH = 128;
  static constexpr const char* kCipher = "aes-128-ctr";

  // A new random 8-byte IV.
  static AES128_CTR_CipherParams newInstance();
  // An IV of 1 to 16 bytes; anything else: KeystoreError "invalid iv.".
  static AES128_CTR_CipherParams fromIv(Bytes iv);
  // Reads "iv" only: missing or null, or not 1 to 16 bytes: "invalid iv.";
  // not a string: JsonTypeError; not hexadecimal: chain::FormatError.
  static AES128_CTR_CipherParams fromJson(const Json& cipherparams);

  std::string cipher() const override { return kCipher; }
  int bitLen() const { return BIT_LENGTH; }
  const Bytes& iv() const { return iv_; }

  // {"cipher": "aes-128-ctr", "bitLen": 128, "iv": hex}
  Json toJson() const override;

  // Keyed with the first 16 bytes of key (a shorter key: std::invalid_argument).
  // The output is as long as the input.
  Bytes encrypt(const Bytes& key, const Bytes& plaintext) const override;
  Bytes decrypt(const Bytes& key, const Bytes& ciphertext) const override;

 private:
  explicit AES128_CTR_CipherParams(Bytes iv) : iv_(std::move(iv)) {}

  Bytes iv_;
};

}  // namespace zw::keystore
