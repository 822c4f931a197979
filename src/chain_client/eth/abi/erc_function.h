#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chain_client/eth/abi/erc_type.h"
#include "chain_client/utils/hex.h"

namespace zw::chain::eth {

using ErcValues = std::vector<std::shared_ptr<const ErcType>>;

// A contract function: its name, its arguments, and the shapes of its
// outputs (the output values are placeholders that only carry the types).
class ErcFunction {
 public:
  ErcFunction(std::string name, ErcValues inputs, ErcValues outputs)
      : name_(std::move(name)), inputs_(std::move(inputs)), outputs_(std::move(outputs)) {}

  // transfer(address,uint256) -> bool
  static ErcFunction transfer(std::string_view to, const BigInt& amount);
  // balanceOf(address) -> uint256
  static ErcFunction balanceOf(std::string_view owner);
  // decimals() -> uint256
  static ErcFunction decimals();
  // receiptAccountOf(address) -> string (a JSON object as text)
  static ErcFunction receiptAccountOf(std::string_view account);

  const std::string& name() const { return name_; }
  const ErcValues& inputs() const { return inputs_; }
  const ErcValues& outputs() const { return outputs_; }

  std::vector<std::string> inputTypeName() const;
  // name(type,type,...)
  std::string methodIdSignature() const;
  // First 4 bytes of Keccak-256 of the signature; logs "method signature : ".
  Bytes methodId() const;

 private:
  std::string name_;
  ErcValues inputs_;
  ErcValues outputs_;
};

}  // namespace zw::chain::eth
