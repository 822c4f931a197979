#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace zw::testnet {

// Sets up contracts and accounts on a development Ethereum node whose
// accounts are unlocked (ganache): deploys the contracts of
// tests/testnet/contracts and sends transactions from one funded account.
class ContractDeployer {
 public:
  ContractDeployer(std::string nodeUrl, std::string from);

  // The node's result of a call; throws with the node's error.
  nlohmann::json call(const std::string& method, nlohmann::json params) const;

  // Deploys contracts/<name>.bin followed by the encoded constructor
  // arguments (hex digits); the contract's lower-case "0x" address.
  std::string deploy(std::string_view name, const std::string& constructorArgs = "") const;
  // Sends a transaction and waits for its receipt; throws unless it succeeded.
  void transact(const std::string& to, const std::string& dataHex,
                const std::string& valueHex = "0x0") const;

  // EIP-55 mixed-case form of a "0x" address.
  static std::string checksumAddress(std::string_view address);
  // One ABI word of an address or an unsigned number (hex digits, no "0x").
  static std::string word(std::string_view hexDigits);

 private:
  std::string nodeUrl_;
  std::string from_;
};

}  // namespace zw::testnet
