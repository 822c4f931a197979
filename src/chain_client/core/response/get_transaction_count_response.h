#pragma once

#include <string_view>

#include "chain_client/core/response/quantity_response.h"

namespace zw::chain {

// Reply of "zor_getTransactionCount".
class GetTransactionCountResponse : public QuantityResponse {
 public:
  static GetTransactionCountResponse fromJsonString(std::string_view text) {
    GetTransactionCountResponse reply;
    reply.parse(text);
    return reply;
  }

  // The count, or zero for an error reply (check hasError()).
  BigInt getCount() const { return quantityOrZero(); }
};

}  // namespace zw::chain
