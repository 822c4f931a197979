#pragma once

#include <string_view>

#include "chain_client/core/response/quantity_response.h"

namespace zw::chain::eth {

// Reply of "eth_getBalance".
class GetBalanceResponse : public QuantityResponse {
 public:
  static GetBalanceResponse fromJsonString(std::string_view text) {
    GetBalanceResponse reply;
    reply.parse(text);
    return reply;
  }

  // The balance in wei, or zero for an error reply (check hasError()).
  BigInt getBalance() const { return quantityOrZero(); }
};

}  // namespace zw::chain::eth
