// What the chain client's tests write their vectors with.
#pragma once

#include <string>
#include <string_view>

#include "chain_client/core/zor_transaction.h"
#include "chain_client/utils/hex.h"

namespace zw::chain {

// Bytes from hex text.
inline Bytes h(std::string_view text) { return hex::decode(text); }

// Hex digits padded on the left to one 32-byte ABI word.
inline std::string word(const std::string& hexDigits) {
  return std::string(64 - hexDigits.size(), '0') + hexDigits;
}

// A plain coin transfer with one warrant node.
inline ZorTransaction coinTransfer() {
  return ZorTransaction{
      .from = "0x0123456789abcdef0123",
      .nonce = 0,
      .gasPrice = 1000000000,
      .gasLimit = 21000,
      .to = "0xfedcba9876543210fedc",
      .value = 1000000,
      .data = std::nullopt,
      .type = 0,
      .warrantNodes = {"0x00112233445566778899"},
  };
}

}  // namespace zw::chain
