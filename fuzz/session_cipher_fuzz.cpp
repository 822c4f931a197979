// The session cipher of the partner services, from any token, citizen random
// and enciphered body: a key is either refused or is the token's first 52
// characters and the random's digits read as hexadecimal; a body either
// fails with SessionCipherError or deciphers to a text that enciphers back
// to the same body.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "chain_client/utils/hex.h"
#include "keystore/key_derivation_method.h"
#include "keystore/session_cipher_error.h"

namespace {

using zw::chain::Bytes;
using zw::chain::FormatError;
using zw::keystore::KeyDerivationMethod;
using zw::keystore::SessionCipherError;

bool allOf(std::string_view text, int (*test)(int)) {
  for (const char c : text) {
    if (!test(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The key as its description gives it, built here without the class.
std::optional<std::string> expectedKeyHex(std::string_view random, std::string_view token) {
  if (token.size() != 64 || !allOf(token, isalnum)) return std::nullopt;
  if (random.empty()) return std::nullopt;  // checked apart: a hash
  std::string_view digits = random;
  if (digits.substr(0, 2) == "0x") digits.remove_prefix(2);
  if (digits.size() != 20 || !allOf(digits, isxdigit)) return std::nullopt;
  return std::string(token.substr(0, 52)) + std::string(digits.substr(4, 12));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const std::string random = in.ConsumeRandomLengthString(40);
  const std::string token = in.ConsumeRandomLengthString(80);
  const int keySizes[] = {16, 24, 32, 0, 15, 33};
  const int keySize = keySizes[in.ConsumeIntegralInRange<int>(0, 5)];
  const Bytes key = in.ConsumeBytes<uint8_t>(keySize);
  const Bytes iv =
      in.ConsumeBytes<uint8_t>(in.ConsumeBool() ? 16 : in.ConsumeIntegralInRange(0, 20));
  const Bytes body = in.ConsumeRemainingBytes<uint8_t>();

  try {
    const auto made = KeyDerivationMethod::makeKey(random, token);
    const auto expected = expectedKeyHex(random, token);
    if (!random.empty()) {
      if (made.has_value() != expected.has_value()) std::abort();
      if (made && *made != zw::chain::hex::decode(*expected)) std::abort();
    }
    if (made && made->size() != 32) std::abort();
  } catch (const FormatError&) {
    // Only a token of the right form that is not hexadecimal.
    if (token.size() != 64 || !allOf(token, isalnum) || allOf(token, isxdigit)) std::abort();
  }
  try {
    const auto vector = KeyDerivationMethod::initialVector(token);
    if (vector.has_value() == token.empty()) std::abort();
    if (vector && vector->size() != 16) std::abort();
  } catch (const FormatError&) {
  }

  try {
    const auto plain = KeyDerivationMethod::decrypt(key, iv, body);
    if (!plain) std::abort();
    if (body.empty() || body.size() % 16 != 0 || plain->size() >= body.size()) std::abort();
    if (KeyDerivationMethod::encrypt(key, iv, *plain) != body) std::abort();
  } catch (const SessionCipherError&) {
  }
  try {
    const Bytes sealed = KeyDerivationMethod::encrypt(key, iv, body);
    if (sealed.empty() || sealed.size() % 16 != 0) std::abort();
    if (KeyDerivationMethod::decrypt(key, iv, sealed) != body) std::abort();
  } catch (const SessionCipherError&) {
    if (iv.size() == 16 && (key.size() == 16 || key.size() == 24 || key.size() == 32)) std::abort();
  }
  return 0;
}
