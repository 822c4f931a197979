#pragma once

#include <optional>
#include <string>

#include "chain_client/core/response/g_zor_response.h"
#include "chain_client/utils/hex.h"

namespace zw::chain {

// A reply whose result is a hexadecimal quantity ("0x2a").
class QuantityResponse : public GZorResponse<std::string> {
 public:
  // The quantity only when the reply is no error and its result is a
  // well-formed "0x" quantity of at most 256 bits (parseQuantity); nullopt
  // otherwise. For callers that must not mistake a failed query for zero.
  std::optional<BigInt> tryQuantity() const;
  // The same for a quantity that is signed or stored: QuantityError for an
  // error reply and for a malformed result.
  BigInt quantity() const;

 protected:
  // The lenient reading behind the getters: zero for an error reply, and
  // zero with the "It is not hex decimal." log line for a malformed result.
  BigInt quantityOrZero() const;
};

}  // namespace zw::chain
