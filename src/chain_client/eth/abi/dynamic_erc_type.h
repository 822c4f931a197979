#pragma once

#include "chain_client/eth/abi/erc_type.h"

namespace zw::chain::eth {

// A value of variable length, encoded as an offset word in the head and its
// length and padded bytes in the tail.
class DynamicErcType : public ErcType {
 public:
  bool isDynamic() const override { return true; }

 protected:
  using ErcType::ErcType;
};

}  // namespace zw::chain::eth
