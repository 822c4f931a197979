#pragma once

#include <cstdint>
#include <string>

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"

namespace zw::keystore {

using chain::Bytes;

// The key-derivation function that turns a password into a keystore's
// encryption key, with its parameters.
class KdfParams {
 public:
  virtual ~KdfParams() = default;

  virtual std::string kdf() const = 0;
  virtual int64_t dklen() const = 0;
  virtual Json toJson() const = 0;
  // Synchronous and slow; callers run it on a worker.
  [[nodiscard]] virtual Bytes deriveKey(const std::string& password, bool needNative) const = 0;
};

}  // namespace zw::keystore
