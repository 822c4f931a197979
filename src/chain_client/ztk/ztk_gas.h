#pragma once

#include "chain_client/utils/hex.h"
#include "chain_client/ztk/ztk_struct.h"

namespace zw::chain {

// Gas charged per payload byte, whatever the byte's value.
inline const BigInt GAS_NO_ZERO{680};

// The gas limit of a transaction carrying the payload: the method's default
// and method gas plus GAS_NO_ZERO per payload byte. For the methods that take
// addresses or records in any number the payload length is multiplied by
// their count, so that term grows with the square of the list.
BigInt calcZtkNeedGas(const ZtkStruct& payload);

}  // namespace zw::chain
