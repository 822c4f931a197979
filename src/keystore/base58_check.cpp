#include "keystore/base58_check.h"

#include <algorithm>
#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "keystore/base58_error.h"

namespace zw::keystore {
namespace {

constexpr size_t kCheckSize = 4;

int digitValue(char c) {
  const size_t at = Base58Check::ALPHABET.find(c);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

}  // namespace

Bytes Base58Check::sha256Hash(const Bytes& bytes) { return chain::Brevik_Hash::sha256(bytes); }

Bytes Base58Check::sha256DoubleHash(const Bytes& bytes) { return sha256Hash(sha256Hash(bytes)); }

Bytes Base58Check::addCheckHash(const Bytes& bytes) {
  const Bytes check = sha256DoubleHash(bytes);
  Bytes out = bytes;
  out.insert(out.end(), check.begin(), check.begin() + kCheckSize);
  return out;
}

std::string Base58Check::rawBytesToBase58(const Bytes& bytes) {
  if (bytes.empty()) throw std::invalid_argument("no bytes to encode in Base58");
  chain::BigInt x = chain::HexToBigInt::bigInt(bytes);
  std::string out;
  while (x != 0) {
    out.push_back(ALPHABET[static_cast<size_t>(x % 58)]);
    x /= 58;
  }
  for (size_t i = 0; i < bytes.size() && bytes[i] == 0; ++i) out.push_back('1');
  std::reverse(out.begin(), out.end());
  return out;
}

std::string Base58Check::bytesToBase58(const Bytes& bytes) {
  return rawBytesToBase58(addCheckHash(bytes));
}

Bytes Base58Check::base58ToRawBytes(std::string_view text) {
  chain::BigInt x = 0;
  for (const char c : text) {
    const int digit = digitValue(c);
    if (digit < 0) throw Base58Error("Invalid character for Base58Check");
    x = x * 58 + digit;
  }
  Bytes out = chain::BigIntExtension::bytes(x);
  const size_t ones =
      std::find_if(text.begin(), text.end(), [](char c) { return c != '1'; }) - text.begin();
  out.insert(out.begin(), ones, 0);
  return out;
}

Bytes Base58Check::base58CheckToBytes(std::string_view text) {
  Bytes raw = base58ToRawBytes(text);
  if (raw.size() < kCheckSize) throw Base58Error("Base58Check data too short");
  Bytes data(raw.begin(), raw.end() - kCheckSize);
  const Bytes check = sha256DoubleHash(data);
  if (!std::equal(check.begin(), check.begin() + kCheckSize, raw.end() - kCheckSize)) {
    throw Base58Error("Invalid checksum for Base58Check");
  }
  return data;
}

}  // namespace zw::keystore
