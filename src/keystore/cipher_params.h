#pragma once

#include <string>

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"

namespace zw::keystore {

using chain::Bytes;

// The cipher that keeps a keystore's private key, with its parameters.
class CipherParams {
 public:
  virtual ~CipherParams() = default;

  virtual std::string cipher() const = 0;
  virtual Json toJson() const = 0;
  virtual Bytes encrypt(const Bytes& key, const Bytes& plaintext) const = 0;
  virtual Bytes decrypt(const Bytes& key, const Bytes& ciphertext) const = 0;
};

}  // namespace zw::keystore
