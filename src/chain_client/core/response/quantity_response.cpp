/*
 * Reads a node's hexadecimal result in three ways that differ in how an error reply or malformed
 * text reaches the caller. Each one checks fallsBack() before it dereferences result().
 */
#include "chain_client/core/response/quantity_response.h"

namespace zw::chain {

std::optional<BigInt> QuantityResponse::tryQuantity() const {
  if (fallsBack()) return std::nullopt;
  return tryParseQuantity(*result());
}

BigInt QuantityResponse::quantity() const {
  if (fallsBack()) throw QuantityError("no quantity: the node answered with an error");
  return parseQuantity(*result());
}

BigInt QuantityResponse::quantityOrZero() const {
  if (fallsBack()) return 0;
  return HexToDecimals::hexToBigInt(*result());
}

}  // namespace zw::chain
