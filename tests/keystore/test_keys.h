// The private key 1: the smallest valid key, whose public data every
// library documents.
#pragma once

#include "chain_client/utils/hex.h"

namespace zw::keystore {

inline chain::Bytes keyOne() {
  chain::Bytes key(32, 0);
  key[31] = 1;
  return key;
}

}  // namespace zw::keystore
