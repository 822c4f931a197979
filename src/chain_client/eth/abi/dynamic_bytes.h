#pragma once

#include <string>

#include "chain_client/eth/abi/dynamic_erc_type.h"

namespace zw::chain::eth {

// A byte string of any length ("bytes").
class DynamicBytes : public DynamicErcType {
 public:
  explicit DynamicBytes(Bytes value) : DynamicErcType("bytes", std::move(value)) {}

 protected:
  DynamicBytes(std::string type, Bytes value) : DynamicErcType(std::move(type), std::move(value)) {}
};

}  // namespace zw::chain::eth
