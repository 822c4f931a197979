#include "chain_client/core/response/quantity_response.h"

namespace zw::chain {
namespace {

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<BigInt> QuantityResponse::tryQuantity() const {
  if (fallsBack()) return std::nullopt;
  const std::string& text = *result();
  if (text.size() < 3 || text[0] != '0' || text[1] != 'x') return std::nullopt;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (!isHexDigit(text[i])) return std::nullopt;
  }
  return parseHexBigInt(std::string_view(text).substr(2));
}

BigInt QuantityResponse::quantityOrZero() const {
  if (fallsBack()) return 0;
  return HexToDecimals::hexToBigInt(*result());
}

}  // namespace zw::chain
