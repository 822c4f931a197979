/*
 * Builds the single word that ErcFunctionCoder::encode() places in the head for a static input.
 */
#include "chain_client/eth/abi/static_erc_type.h"

#include "chain_client/eth/abi/abi_range_error.h"

namespace zw::chain::eth {

Bytes StaticErcType::encoded() const {
  const Bytes& v = value();
  if (v.size() > 32) {
    throw AbiRangeError(type() + " value of " + std::to_string(v.size()) +
                        " bytes does not fit in a 32-byte word");
  }
  // The check above keeps this subtraction from wrapping; an empty value becomes 32 zeros.
  Bytes word(32 - v.size(), 0);
  word.insert(word.end(), v.begin(), v.end());
  return word;
}

}  // namespace zw::chain::eth
