/*
 * Encrypts and decrypts with AES-128 in counter mode through OpenSSL, and converts the cipher
 * parameters to and from JSON. An IV comes from the random generator or through the length check
 * in fromIv, which fromJson also uses. Both directions end in one helper.
 */
#include "keystore/aes128_ctr_cipher_params.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "common/json_reader.h"
#include "keystore/keystore_error.h"
#include "keystore/random_generator.h"

namespace zw::keystore {
namespace {

Bytes aesCtr(const Bytes& key, const Bytes& iv, const Bytes& input) {
  // OpenSSL reads 16 bytes from the key pointer without knowing the buffer's length, so a shorter
  // key must stop here. Bytes after the 16th are ignored.
  if (key.size() < 16) throw std::invalid_argument("AES-128 needs a key of at least 16 bytes");
  uint8_t counter[16] = {};
  // An 8-byte IV fills counter bytes 0 to 7 and leaves 8 to 15 zero. The copy has no bound of its
  // own and relies on iv being at most 16 bytes.
  std::copy(iv.begin(), iv.end(), counter);

  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ctr(), nullptr, key.data(), counter) != 1) {
    throw std::runtime_error("AES-128-CTR unavailable");
  }
  // Counter mode adds no padding, so the output has the input's length and no final call is
  // needed.
  Bytes out(input.size());
  int len = 0;
  if (!input.empty() && EVP_EncryptUpdate(ctx.get(), out.data(), &len, input.data(),
                                          static_cast<int>(input.size())) != 1) {
    throw std::runtime_error("AES-128-CTR failed");
  }
  return out;
}

}  // namespace

AES128_CTR_CipherParams AES128_CTR_CipherParams::newInstance() {
  return AES128_CTR_CipherParams(RandomGenerator::generate(64));
}

AES128_CTR_CipherParams AES128_CTR_CipherParams::fromIv(Bytes iv) {
  if (iv.empty() || iv.size() > 16)
    throw KeystoreError(KeystoreError::Kind::InvalidIv, "invalid iv.");
  return AES128_CTR_CipherParams(std::move(iv));
}

AES128_CTR_CipherParams AES128_CTR_CipherParams::fromJson(const Json& cipherparams) {
  json::requireObject(cipherparams, "crypto.cipherparams");
  const auto iv = json::readText(cipherparams, "iv");
  if (!iv) throw KeystoreError(KeystoreError::Kind::InvalidIv, "invalid iv.");
  return fromIv(chain::hex::decode(*iv));
}

Json AES128_CTR_CipherParams::toJson() const {
  Json json = Json::object();
  json["cipher"] = kCipher;
  json["bitLen"] = BIT_LENGTH;
  json["iv"] = chain::hex::encode(iv_);
  return json;
}

Bytes AES128_CTR_CipherParams::encrypt(const Bytes& key, const Bytes& plaintext) const {
  return aesCtr(key, iv_, plaintext);
}

Bytes AES128_CTR_CipherParams::decrypt(const Bytes& key, const Bytes& ciphertext) const {
  // Counter mode XORs the data with a key stream, so running the encryption again with the same
  // key and IV restores the plaintext.
  return aesCtr(key, iv_, ciphertext);
}

}  // namespace zw::keystore
