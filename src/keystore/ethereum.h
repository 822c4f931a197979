#pragma once

#include <string>

#include "chain_client/utils/hex.h"
#include "common/json_reader.h"

namespace zw::keystore {

using chain::Bytes;

// A keystore's Ethereum address.
struct Ethereum {
  // 40 lower-case hexadecimal digits when derived; a stored one may carry "0x".
  std::string address;

  // Keccak-256 of the 64 padded coordinate bytes of d·G, last 20 bytes.
  static Ethereum fromPrivateKey(const Bytes& privateKey);
  // "address" (default empty).
  static Ethereum fromJson(const Json& json);
  Json toJson() const;

  // "0x" + address with one leading "0x" removed.
  std::string getAddress() const;
};

}  // namespace zw::keystore
