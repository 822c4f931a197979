#pragma once

#include "keystore/kdf_params.h"

namespace zw::keystore {

// scrypt's cost: N (a power of two), r and p.
struct ScryptCost {
  int64_t n;
  int64_t r;
  int64_t p;
};

// scrypt (RFC 7914) over the UTF-8 password and the salt.
class ScryptKdfParams : public KdfParams {
 public:
  static constexpr const char* kKdf = "scrypt";
  static constexpr int64_t kDefaultDklen = 32;
  // What every new keystore is encrypted with: 256 MiB of working memory.
  static constexpr ScryptCost kStandardCost{262144, 8, 1};

  // Bounds on parameters read from a file, so that a keystore from outside
  // cannot ask for gigabytes of memory. The derived key is always 32 bytes:
  // 16 for the cipher and 16 for the MAC.
  static constexpr int64_t kDklen = 32;
  static constexpr int64_t kMaxN = int64_t{1} << 20;
  static constexpr int64_t kMaxR = 16;
  static constexpr int64_t kMaxP = 16;
  static constexpr int64_t kMaxMemory = int64_t{1} << 30;  // 128·r·N

  // Our own parameters, taken as given.
  ScryptKdfParams(int64_t dklen, int64_t n, int64_t p, int64_t r, Bytes salt);

  // Fresh parameters: a random 32-byte salt, dklen 32 and freshCost().
  static ScryptKdfParams instance();
  // Reads "dklen", "n", "p", "r" (defaults 32, 262144, 1, 8) and "salt"
  // (missing, null, empty or of an odd number of digits: KeystoreError
  // "invalid salt."). Values outside the bounds above, a "dklen" other than
  // 32 included, fail with a KeystoreError that names them.
  static ScryptKdfParams fromJson(const Json& kdfparams);
  // Whether a cost read from outside keeps to the bounds above: N a power of
  // two from 2 to kMaxN, r and p from 1 to theirs, and 128·r·N at most
  // kMaxMemory. Every reader of a stored cost asks this before it derives.
  static bool isWithinBounds(const ScryptCost& cost);

  // The cost instance() uses. Always kStandardCost in the program; tests and
  // benchmarks lower it so that they need not spend 256 MiB on every new key.
  static ScryptCost freshCost();
  static void setFreshCost(ScryptCost cost);

  std::string kdf() const override { return kKdf; }
  int64_t dklen() const override { return dklen_; }
  int64_t n() const { return n_; }
  int64_t p() const { return p_; }
  int64_t r() const { return r_; }
  const Bytes& salt() const { return salt_; }

  // {"dklen", "n", "p", "r", "salt": hex}
  Json toJson() const override;

  // dklen bytes of scrypt. needNative: through the routine the process
  // exports as "crypto_scrypt"; otherwise the library's portable scrypt. Both
  // give the same bytes. At most one derivation runs at a time in the process
  // (each may take 256 MiB); others wait. A failure of either path throws
  // (KeystoreError "key derived error." for the native one): no key is ever
  // returned that scrypt did not produce.
  [[nodiscard]] Bytes deriveKey(const std::string& password, bool needNative) const override;

 private:
  int64_t dklen_;
  int64_t n_;
  int64_t p_;
  int64_t r_;
  Bytes salt_;
};

}  // namespace zw::keystore
