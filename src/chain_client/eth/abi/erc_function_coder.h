#pragma once

#include "chain_client/eth/abi/erc_function.h"

namespace zw::chain::eth {

// Call data of a function and the typed values of what a call returned.
class ErcFunctionCoder {
 public:
  // Method id, then one head word per input (static values in place,
  // dynamic ones as an offset to their length-prefixed, padded tail).
  static Bytes encode(const ErcFunction& function);

  // One value per output, in order: uint (the whole word), address (its
  // last 20 bytes), bool (00 or 01), string and bytes (through their offset
  // and length). Every offset and length is checked against the data first:
  // AbiRangeError when anything would be read past its end.
  static ErcValues decode(const ErcFunction& function, const Bytes& data);
};

}  // namespace zw::chain::eth
