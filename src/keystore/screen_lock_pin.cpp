/*
 * Turns a lock PIN into a seven-field text joined by "$" and checks typed PINs against it. Hashing
 * draws a new salt, derives 32 bytes with scrypt and writes the cost beside the result. Checking
 * parses that text, derives again with the stored cost and salt, and compares the two hexadecimal
 * hashes. The writer and the parser must agree on the order and size of the fields, or stored PINs
 * stop matching.
 */
#include "keystore/screen_lock_pin.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "chain_client/utils/hex.h"
#include "common/secure_memory.h"
#include "keystore/random_generator.h"
#include "keystore/scrypt_kdf_params.h"

namespace zw::keystore {
namespace {

constexpr std::string_view kScheme = "scrypt";
constexpr int kSaltBits = 128;
constexpr int64_t kHashBytes = 32;

struct Parsed {
  int digits = 0;
  int64_t n = 0, r = 0, p = 0;
  chain::Bytes salt;
  std::string hashHex;
};

// Empty fields are kept, so "a$$b" gives three parts; parse counts on that. The parts point into
// `text` and must not outlive it.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return parts;
}

std::optional<int64_t> number(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "12x" is caught by the end check;
  // overflow comes back as an error.
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

std::optional<Parsed> parse(std::string_view stored) {
  const auto parts = split(stored, '$');
  if (parts.size() != 7 || parts[0] != kScheme) return std::nullopt;
  const auto digits = number(parts[1]);
  const auto n = number(parts[2]);
  const auto r = number(parts[3]);
  const auto p = number(parts[4]);
  if (!digits || !n || !r || !p || *digits > 64) return std::nullopt;
  // Bounds as for a keystore from outside: a preferences file must not make
  // the lock ask for gigabytes, nor for a cost scrypt refuses (which would
  // fail the check instead of matching nothing).
  if (!ScryptKdfParams::isWithinBounds({*n, *r, *p})) return std::nullopt;
  Parsed parsed;
  parsed.digits = static_cast<int>(*digits);
  parsed.n = *n;
  parsed.r = *r;
  parsed.p = *p;
  try {
    parsed.salt = chain::hex::decode(parts[5]);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  parsed.hashHex = std::string(parts[6]);
  if (parsed.salt.empty() || parsed.hashHex.size() != 2 * kHashBytes) return std::nullopt;
  return parsed;
}

std::string derive(const std::string& pin, const chain::Bytes& salt, int64_t n, int64_t r,
                   int64_t p) {
  // The constructor takes p before r, unlike derive's own parameters.
  const ScryptKdfParams params(kHashBytes, n, p, r, salt);
  chain::Bytes key = params.deriveKey(pin, false);
  std::string hex = chain::hex::encode(key);
  secureWipe(key);
  return hex;
}

}  // namespace

bool ScreenLockPin::constantTimeEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // volatile keeps the compiler from leaving the loop at the first difference; a bit once set in
  // diff stays set.
  volatile unsigned char diff = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    diff = diff | static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return diff == 0;
}

bool ScreenLockPin::isHashed(const std::string& stored) { return parse(stored).has_value(); }

bool ScreenLockPin::isClear(const std::string& stored) {
  return !stored.empty() &&
         std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<int> ScreenLockPin::length(const std::string& stored) {
  if (isClear(stored)) return static_cast<int>(stored.size());
  if (const auto parsed = parse(stored)) return parsed->digits;
  return std::nullopt;
}

// The PIN needs 1 to 64 characters: its length becomes the second field, and parse accepts no
// other value there.
std::string ScreenLockPin::hash(const std::string& pin) {
  const chain::Bytes salt = RandomGenerator::generate(kSaltBits);
  return std::string(kScheme) + "$" + std::to_string(pin.size()) + "$" + std::to_string(kCostN) +
         "$" + std::to_string(kCostR) + "$" + std::to_string(kCostP) + "$" +
         chain::hex::encode(salt) + "$" + derive(pin, salt, kCostN, kCostR, kCostP);
}

bool ScreenLockPin::verify(const std::string& stored, const std::string& typed) {
  if (isClear(stored)) return constantTimeEquals(stored, typed);
  const auto parsed = parse(stored);
  if (!parsed) return false;
  // The cost comes from the stored text, not from the constants, so hashes made at another cost
  // still match after the constants change.
  std::string computed = derive(typed, parsed->salt, parsed->n, parsed->r, parsed->p);
  const bool same = constantTimeEquals(computed, parsed->hashHex);
  secureWipe(computed);
  return same;
}

}  // namespace zw::keystore
