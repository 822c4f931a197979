/*
 * Renders a decoded item as text, recursing into lists; an empty byte string adds no characters of
 * its own.
 */
#include "chain_client/utils/rlp_value.h"

namespace zw::chain {

std::string RlpValue::toString() const {
  if (isBytes()) return hex::encode(bytes());
  std::string out = "[";
  const List& items = list();
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ", ";
    out += items[i].toString();
  }
  out += ']';
  return out;
}

}  // namespace zw::chain
