/*
 * Builds the AES session key and IV from a session token and runs AES-CBC with them. makeKey and
 * initialVector return optionals that decrypt accepts as they are, so a missing input passes
 * through as no plaintext, while encrypt takes plain values and its caller must unpack them first.
 * Both directions share one routine, which turns OpenSSL failures into SessionCipherError. The
 * nonce generator stands apart and shares no state with the cipher.
 */
#include "keystore/key_derivation_method.h"

#include <openssl/evp.h>

#include <memory>
#include <regex>
#include <string>

#include "chain_client/crypto/hash.h"
#include "chain_client/crypto/secp256k1_context.h"
#include "common/secure_memory.h"
#include "keystore/session_cipher_error.h"

namespace zw::keystore {
namespace {

// Compiled on first use and kept, since building a regex costs far more than matching with it.
const std::regex& tokenPattern() {
  static const std::regex pattern{std::string(KeyDerivationMethod::TOKEN_PATTERN)};
  return pattern;
}

const std::regex& citizenRandomPattern() {
  static const std::regex pattern{std::string(KeyDerivationMethod::CITIZEN_RANDOM_PATTERN)};
  return pattern;
}

const EVP_CIPHER* cbcFor(size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      throw SessionCipherError("AES needs a 16-, 24- or 32-byte key");
  }
}

Bytes aesCbc(bool encrypting, const Bytes& key, const Bytes& iv, const Bytes& data) {
  const EVP_CIPHER* cipher = cbcFor(key.size());
  if (iv.size() != 16) throw SessionCipherError("AES-CBC needs a 16-byte IV");
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(),
                                encrypting ? 1 : 0) != 1) {
    throw SessionCipherError("AES-CBC unavailable");
  }
  // Padding adds 1 to 16 bytes, so one extra block always suffices: 16 bytes of plaintext become
  // 32 of ciphertext. The size is cut to what was written at the end.
  Bytes out(data.size() + 16);
  int written = 0;
  int last = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(),
                       static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
    // A failed decryption may already have written plaintext here, so it is wiped before the
    // throw.
    secureWipe(out);
    throw SessionCipherError(encrypting ? "AES-CBC encryption failed" : "pad block corrupted");
  }
  out.resize(static_cast<size_t>(written + last));
  return out;
}

}  // namespace

std::optional<Bytes> KeyDerivationMethod::makeKey(std::string_view citizenRandom,
                                                  std::string_view token) {
  // The match results point into the string they were made from, so it needs a named copy that
  // outlives them.
  const std::string tokenText(token);
  std::smatch tokenMatch;
  if (!std::regex_match(tokenText, tokenMatch, tokenPattern())) return std::nullopt;
  const std::string head = tokenMatch[1].str();

  std::string tail;
  if (citizenRandom.empty()) {
    const Bytes twice =
        chain::Brevik_Hash::sha3_256(chain::Brevik_Hash::sha3_256(chain::hex::decode(tokenText)));
    // The last 6 of the digest's 32 bytes give 12 digits, as many as the citizen random would
    // supply.
    tail = chain::hex::encode(twice.data() + twice.size() - 6, 6);
  } else {
    const std::string randomText(citizenRandom);
    std::smatch randomMatch;
    if (!std::regex_match(randomText, randomMatch, citizenRandomPattern())) return std::nullopt;
    // Group 1 is the optional "0x", so the 12 digits are group 2.
    tail = randomMatch[2].str();
  }
  if (head.empty() || tail.empty()) return std::nullopt;
  // 52 + 12 digits decode to 32 bytes, which makes cbcFor choose AES-256.
  std::string keyHex = head + tail;
  Bytes key = chain::hex::decode(keyHex);
  secureWipe(keyHex);
  return key;
}

std::optional<Bytes> KeyDerivationMethod::initialVector(std::string_view token) {
  if (token.empty()) return std::nullopt;
  const Bytes digest = chain::Brevik_Hash::sha3_256(chain::hex::decode(token));
  return Bytes(digest.end() - 16, digest.end());
}

Bytes KeyDerivationMethod::encrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
  return aesCbc(true, key, iv, data);
}

std::optional<Bytes> KeyDerivationMethod::decrypt(const std::optional<Bytes>& key,
                                                  const std::optional<Bytes>& iv,
                                                  const Bytes& data) {
  if (!key || !iv) return std::nullopt;
  return aesCbc(false, *key, *iv, data);
}

Bytes KeyDerivationMethod::random() {
  Bytes out(32);
  // Starting at zero adds no limit for the first byte, as zero is refused anyway.
  uint8_t previous = 0;
  for (uint8_t& byte : out) {
    // A zero or a repeat of the neighbour is drawn again; what remains is
    // uniform over the other values of 1..255.
    do {
      chain::secureRandomBytes(&byte, 1);
    } while (byte == 0 || byte == previous);
    previous = byte;
  }
  return out;
}

}  // namespace zw::keystore
