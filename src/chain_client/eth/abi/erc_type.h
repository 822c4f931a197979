#pragma once

#include <string>

#include "chain_client/utils/hex.h"

namespace zw::chain::eth {

// A value of a contract ABI type: the type name that enters the method
// signature, and the value bytes.
class ErcType {
 public:
  virtual ~ErcType() = default;

  const std::string& type() const { return type_; }
  const Bytes& value() const { return value_; }
  // Dynamic values are encoded in the tail, behind an offset word.
  virtual bool isDynamic() const = 0;

 protected:
  ErcType(std::string type, Bytes value) : type_(std::move(type)), value_(std::move(value)) {}

 private:
  std::string type_;
  Bytes value_;
};

}  // namespace zw::chain::eth
