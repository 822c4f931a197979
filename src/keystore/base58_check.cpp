#include "keystore/base58_check.h"

#include <algorithm>
#include <stdexcept>

#include "chain_client/crypto/hash.h"
#include "common/secure_memory.h"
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
  // Sized once: grown by the check, a copy of `bytes` (a WIF's private key)
  // would be left in the freed first block.
  Bytes out;
  out.reserve(bytes.size() + kCheckSize);
  out.assign(bytes.begin(), bytes.end());
  out.insert(out.end(), check.begin(), check.begin() + kCheckSize);
  return out;
}

std::string Base58Check::rawBytesToBase58(const Bytes& bytes) {
  if (bytes.empty()) throw std::invalid_argument("no bytes to encode in Base58");
  // Digit by digit over the bytes themselves, with every buffer sized once:
  // a private key being encoded (a WIF) leaves no copy in a big number's
  // limbs or in a string's outgrown blocks, and the work buffer is wiped.
  const size_t zeroes =
      static_cast<size_t>(std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; }) -
                          bytes.begin());
  Bytes digits((bytes.size() - zeroes) * 138 / 100 + 1, 0);
  WipeOnExit wipeDigits(digits);
  size_t length = 0;
  for (size_t i = zeroes; i < bytes.size(); ++i) {
    unsigned carry = bytes[i];
    size_t j = 0;
    for (auto it = digits.rbegin(); (carry != 0 || j < length) && it != digits.rend(); ++it, ++j) {
      carry += 256u * *it;
      *it = static_cast<uint8_t>(carry % 58);
      carry /= 58;
    }
    length = j;
  }
  auto first = digits.end() - static_cast<std::ptrdiff_t>(length);
  while (first != digits.end() && *first == 0) ++first;
  std::string out;
  out.reserve(zeroes + static_cast<size_t>(digits.end() - first));
  out.assign(zeroes, '1');
  for (auto it = first; it != digits.end(); ++it) out.push_back(ALPHABET[*it]);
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
  if (text.size() > kMaxCheckedLength) throw Base58Error("Base58Check text too long");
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
