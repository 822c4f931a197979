/*
 * Holds one set of scrypt parameters, made fresh or read from JSON, and derives a key from a
 * password through one of two routines. Parameters from JSON are checked against the bounds before
 * an object exists, while the plain constructor takes what it is given, so deriveKey makes a
 * coarser check of its own. Two pieces of process-wide state have separate mutexes: the cost of
 * fresh parameters and the turn to derive. Both routines return a key of the full length or throw.
 */
#include "keystore/scrypt_kdf_params.h"

#include <openssl/core_names.h>
#include <openssl/kdf.h>
#include <openssl/params.h>

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "common/log.h"
#include "common/secure_memory.h"
#include "keystore/keystore_error.h"
#include "keystore/native_scrypt.h"
#include "keystore/random_generator.h"
#include "keystore/section_hex.h"

namespace zw::keystore {
namespace {

// Guards all three numbers of g_freshCost together, so that a reader cannot get n from one cost
// and r from another.
std::mutex g_costMutex;
ScryptCost g_freshCost = ScryptKdfParams::kStandardCost;

// One derivation at a time: two at once would need twice the memory and
// finish no sooner on the machines the wallet runs on.
std::mutex g_derivationMutex;

// v & (v - 1) clears the lowest set bit, which leaves 0 only for a power of two: 8 & 7 is 0, but
// 12 & 11 is 8. The first test drops 1, which scrypt does not allow, as well as 0 and negative
// values.
bool isPowerOfTwo(int64_t v) { return v > 1 && (v & (v - 1)) == 0; }

std::string outside(const char* name, int64_t value, int64_t low, int64_t high) {
  return std::string(name) + " " + std::to_string(value) + " is outside " + std::to_string(low) +
         ".." + std::to_string(high);
}

// What keeps a cost from outside from being derived, in the order the
// bounds are checked; nothing when it keeps to all of them.
std::optional<std::string> costProblem(const ScryptCost& cost) {
  if (!isPowerOfTwo(cost.n) || cost.n > ScryptKdfParams::kMaxN) {
    return "n " + std::to_string(cost.n) + " is not a power of two from 2 to " +
           std::to_string(ScryptKdfParams::kMaxN);
  }
  if (cost.r < 1 || cost.r > ScryptKdfParams::kMaxR) {
    return outside("r", cost.r, 1, ScryptKdfParams::kMaxR);
  }
  if (cost.p < 1 || cost.p > ScryptKdfParams::kMaxP) {
    return outside("p", cost.p, 1, ScryptKdfParams::kMaxP);
  }
  // Must come after the single bounds: with n at most 2^20 and r at most 16 the product is at most
  // 2^31, far from overflowing. n = 2^20 with r = 8 gives exactly 2^30 and passes; r = 9 does not.
  if (128 * cost.r * cost.n > ScryptKdfParams::kMaxMemory) {
    return "n and r need more than 1 GiB";
  }
  return std::nullopt;
}

Bytes nativeDerive(const std::string& password, const Bytes& salt, int64_t n, int64_t r, int64_t p,
                   int64_t dklen) {
  const NativeScryptFn scrypt = nativeScrypt();
  if (scrypt == nullptr)
    throw KeystoreError(KeystoreError::Kind::DerivationFailed, "native scrypt routine not found.");
  // Buffers of the routine's own, as it would have across a language border;
  // wiped before they are released.
  Bytes passwordBuffer(password.begin(), password.end());
  Bytes saltBuffer(salt);
  Bytes out(static_cast<size_t>(dklen), 0);
  const int8_t result =
      scrypt(passwordBuffer.data(), passwordBuffer.size(), saltBuffer.data(), saltBuffer.size(),
             static_cast<uint64_t>(n), static_cast<uint32_t>(r), static_cast<uint32_t>(p),
             out.data(), out.size());
  // Wiped before the result is looked at, so that the failing path leaves no copy of the password
  // behind either.
  secureWipe(saltBuffer);
  secureWipe(passwordBuffer);
  if (result != 0) {
    secureWipe(out);
    logPrint(LogChannel::ZorKey, "key derived error.");
    throw KeystoreError(KeystoreError::Kind::DerivationFailed, "key derived error.");
  }
  logPrint(LogChannel::ZorKey, "key derived success.");
  return out;
}

Bytes portableDerive(const std::string& password, const Bytes& salt, int64_t n, int64_t r,
                     int64_t p, int64_t dklen) {
  // The smart pointers free both OpenSSL objects on every throw below; the context is declared
  // second and so is freed first.
  std::unique_ptr<EVP_KDF, decltype(&EVP_KDF_free)> kdf(EVP_KDF_fetch(nullptr, "SCRYPT", nullptr),
                                                        &EVP_KDF_free);
  if (!kdf) throw KeystoreError(KeystoreError::Kind::DerivationFailed, "scrypt unavailable.");
  std::unique_ptr<EVP_KDF_CTX, decltype(&EVP_KDF_CTX_free)> ctx(EVP_KDF_CTX_new(kdf.get()),
                                                                &EVP_KDF_CTX_free);
  if (!ctx) throw KeystoreError(KeystoreError::Kind::DerivationFailed, "scrypt unavailable.");

  // OSSL_PARAM holds the addresses of these variables, not their values, so they must live until
  // the derivation returns. Narrowing r and p loses nothing, as deriveKey has refused values above
  // UINT32_MAX.
  uint64_t un = static_cast<uint64_t>(n);
  uint32_t ur = static_cast<uint32_t>(r);
  uint32_t up = static_cast<uint32_t>(p);
  // OpenSSL refuses a cost that needs more memory than maxmem, so the limit is worked out from
  // this very cost.
  uint64_t maxmem = scryptMemoryLimit(un, ur, up);
  // The library copies the octet strings; a zero-length one still needs a
  // valid pointer.
  static const unsigned char kEmpty[1] = {0};
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(
          OSSL_KDF_PARAM_PASSWORD,
          password.empty() ? const_cast<unsigned char*>(kEmpty)
                           : reinterpret_cast<unsigned char*>(const_cast<char*>(password.data())),
          password.size()),
      OSSL_PARAM_construct_octet_string(
          OSSL_KDF_PARAM_SALT,
          salt.empty() ? const_cast<unsigned char*>(kEmpty) : const_cast<uint8_t*>(salt.data()),
          salt.size()),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_N, &un),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_R, &ur),
      OSSL_PARAM_construct_uint32(OSSL_KDF_PARAM_SCRYPT_P, &up),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_SCRYPT_MAXMEM, &maxmem),
      OSSL_PARAM_construct_end(),
  };
  Bytes out(static_cast<size_t>(dklen), 0);
  // A limit of 0 counts as a failure without calling the library; otherwise 1 is the only result
  // that means success.
  if (maxmem == 0 || EVP_KDF_derive(ctx.get(), out.data(), out.size(), params) != 1) {
    secureWipe(out);
    throw KeystoreError(KeystoreError::Kind::DerivationFailed, "key derived error.");
  }
  return out;
}

}  // namespace

ScryptKdfParams::ScryptKdfParams(int64_t dklen, int64_t n, int64_t p, int64_t r, Bytes salt)
    : dklen_(dklen), n_(n), p_(p), r_(r), salt_(std::move(salt)) {}

ScryptKdfParams ScryptKdfParams::instance() {
  const ScryptCost cost = freshCost();
  return ScryptKdfParams(kDefaultDklen, cost.n, cost.p, cost.r, RandomGenerator::generate(256));
}

ScryptKdfParams ScryptKdfParams::fromJson(const Json& kdfparams) {
  constexpr const char* where = "crypto.kdfparams";
  json::requireObject(kdfparams, where);
  const int64_t dklen = json::readInteger(kdfparams, "dklen", kDefaultDklen);
  const int64_t n = json::readInteger(kdfparams, "n", kStandardCost.n);
  const int64_t p = json::readInteger(kdfparams, "p", kStandardCost.p);
  const int64_t r = json::readInteger(kdfparams, "r", kStandardCost.r);

  if (dklen != kDklen) {
    throw KeystoreError(KeystoreError::Kind::InvalidKdfParams,
                        "invalid kdfparams: dklen " + std::to_string(dklen) + " is not " +
                            std::to_string(kDklen) + ".");
  }
  // The braces follow ScryptCost's order n, r, p, while the constructor below takes n, p, r. All
  // are int64_t, so the compiler would not notice a swap.
  if (const auto problem = costProblem({n, r, p})) {
    throw KeystoreError(KeystoreError::Kind::InvalidKdfParams,
                        "invalid kdfparams: " + *problem + ".");
  }

  const auto salt = json::readText(kdfparams, "salt");
  if (!salt) throw KeystoreError(KeystoreError::Kind::InvalidSalt, "invalid salt.");
  Bytes saltBytes = chain::hex::decode(*salt);
  // No writer leaves the salt empty or cut: such a section derives a key
  // that no password opens.
  if (saltBytes.empty() || !holdsWholeBytes(*salt))
    throw KeystoreError(KeystoreError::Kind::InvalidSalt, "invalid salt.");
  return ScryptKdfParams(dklen, n, p, r, std::move(saltBytes));
}

// Uses the same check as fromJson, so both apply the same limits; the key length and the salt are
// not part of it.
bool ScryptKdfParams::isWithinBounds(const ScryptCost& cost) { return !costProblem(cost); }

ScryptCost ScryptKdfParams::freshCost() {
  std::lock_guard lock(g_costMutex);
  return g_freshCost;
}

// Changes only what later instance() calls use; existing objects keep the cost they were built
// with.
void ScryptKdfParams::setFreshCost(ScryptCost cost) {
  std::lock_guard lock(g_costMutex);
  g_freshCost = cost;
}

Json ScryptKdfParams::toJson() const {
  Json json = Json::object();
  json["dklen"] = dklen_;
  json["n"] = n_;
  json["p"] = p_;
  json["r"] = r_;
  json["salt"] = chain::hex::encode(salt_);
  return json;
}

Bytes ScryptKdfParams::deriveKey(const std::string& password, bool needNative) const {
  // Catches what the casts further down would distort: a negative n would become a huge unsigned
  // number, and r or p above 32 bits would be cut. Whether n is a power of two is left to the
  // routine.
  if (dklen_ <= 0 || n_ <= 0 || r_ <= 0 || p_ <= 0 || r_ > UINT32_MAX || p_ > UINT32_MAX) {
    throw KeystoreError(KeystoreError::Kind::DerivationFailed, "key derived error.");
  }
  // Held until the routine returns or throws. The mutex is not recursive, so nothing called from
  // here may derive a key itself.
  std::lock_guard lock(g_derivationMutex);
  return needNative ? nativeDerive(password, salt_, n_, r_, p_, dklen_)
                    : portableDerive(password, salt_, n_, r_, p_, dklen_);
}

}  // namespace zw::keystore
