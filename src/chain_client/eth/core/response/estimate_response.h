#pragma once

#include <string_view>

#include "chain_client/core/response/quantity_response.h"

namespace zw::chain::eth {

// Reply of "eth_estimateGas".
class EstimateResponse : public QuantityResponse {
 public:
  static EstimateResponse fromJsonString(std::string_view text) {
    EstimateResponse reply;
    reply.parse(text);
    return reply;
  }

  // The gas estimate, or zero for an error reply: a zero gas limit must
  // never reach signing, so check hasError() (or use tryQuantity()).
  BigInt getGas() const { return quantityOrZero(); }
};

}  // namespace zw::chain::eth
