#pragma once

#include <string_view>

#include "chain_client/core/response/quantity_response.h"

namespace zw::chain::eth {

// Reply of "eth_gasPrice".
class GetGasPriceResponse : public QuantityResponse {
 public:
  static GetGasPriceResponse fromJsonString(std::string_view text) {
    GetGasPriceResponse reply;
    reply.parse(text);
    return reply;
  }

  // The gas price in wei, or zero for an error reply (check hasError()).
  BigInt getGasPrice() const { return quantityOrZero(); }
};

}  // namespace zw::chain::eth
