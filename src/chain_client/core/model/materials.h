#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "chain_client/utils/hex.h"

namespace zw::chain {

// What the gateway hands out for signing a chain transaction of one account.
class Materials {
 public:
  // Missing or null members take their defaults; a member of another JSON
  // type fails with JsonTypeError.
  static Materials fromJson(const nlohmann::json& object);
  nlohmann::ordered_json toJson() const;

  int64_t chainId() const { return chainId_; }
  int64_t forkId() const { return forkId_; }
  const std::string& nodeId() const { return nodeId_; }
  const std::string& nonce() const { return nonce_; }

  // The nonce text as decimal, or hexadecimal after "0x"/"0X"; zero for any
  // text that is neither. Never throws; for display.
  BigInt getNonce() const;
  // The nonce to sign with: decimal digits, or hexadecimal digits after
  // "0x"/"0X", of at most 256 bits, and nothing else (no sign, no blanks).
  // QuantityError otherwise, and when the reply named none, so a malformed
  // or missing nonce never becomes nonce 0.
  BigInt requireNonce() const;
  // The chain id to sign for; QuantityError when the reply named none, so a
  // reply without one never signs for the default id of the main network.
  int64_t requireChainId() const;

 private:
  int64_t chainId_ = 1;
  int64_t forkId_ = 0;
  std::string nodeId_ = "0x";
  std::string nonce_ = "0";
  bool chainIdGiven_ = false;
  bool nonceGiven_ = false;
};

}  // namespace zw::chain
