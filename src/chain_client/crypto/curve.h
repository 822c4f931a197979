#pragma once

#include "chain_client/utils/hex.h"

// The public constants of secp256k1.
namespace zw::chain::curve {

// The group order.
const BigInt& n();
// The field prime.
const BigInt& p();

}  // namespace zw::chain::curve
