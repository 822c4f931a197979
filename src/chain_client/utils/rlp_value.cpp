#include "chain_client/utils/rlp_value.h"

namespace zw::chain {

std::string RlpValue::toString() const {
  if (isBytes()) return hex::encode(bytes());
  std::string out = "[";
  const List& items = list();
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i].toString();
  return out + "]";
}

}  // namespace zw::chain
