#pragma once

#include "chain_client/eth/abi/erc_type.h"

namespace zw::chain::eth {

// A value that occupies exactly one 32-byte word.
class StaticErcType : public ErcType {
 public:
  int bitSize() const { return bitSize_; }
  bool isDynamic() const override { return false; }

  // The value bytes left-padded with zeros to 32 bytes; AbiRangeError when
  // the value is longer than 32 bytes.
  Bytes encoded() const;

 protected:
  StaticErcType(std::string type, int bitSize, Bytes value)
      : ErcType(std::move(type), std::move(value)), bitSize_(bitSize) {}

 private:
  int bitSize_;
};

}  // namespace zw::chain::eth
