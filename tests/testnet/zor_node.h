#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "testnet/json_rpc_endpoint.h"

namespace zw::testnet {

// A zorvane node answering the nine methods of the wallet's chain client from
// fixtures, checking the parameters the way a strict node would (a wrong
// block tag or a missing argument gets -32602).
//
// Default fixtures (zor_node.cpp): an account kAccount with balance 1 ZOR,
// nonce 5 and a deposit; a ZTK20 contract kContract holding 1000 of it for
// kAccount; kAccount's citizen record and signing materials. Everything else
// reads as a node reads unknown things: zero balance and nonce, no citizen
// (null result), and -32000 for an unknown contract.
class ZorNode : public JsonRpcEndpoint {
 public:
  static constexpr const char* kAccount = "0x00000000000000000000000000000000000a11ce";
  static constexpr const char* kOtherAccount = "0x0000000000000000000000000000000000000b0b";
  static constexpr const char* kContract = "0x000000000000000000000000000000000000c0de";
  static constexpr const char* kNodeZorId = "0x00000000000000000000000000000000000e0de1";

  explicit ZorNode(TestNetwork& network, std::string path = "/zor");

  // Fixture setters; the values are JSON as the node sends them.
  void setBalance(const std::string& address, const std::string& quantity);
  void setTransactionCount(const std::string& address, const std::string& quantity);
  void setDeposit(const std::string& address, nlohmann::json deposit);
  void setContract(const std::string& contract, nlohmann::json record);
  void setContractAccount(const std::string& contract, const std::string& account,
                          nlohmann::json record);
  void setCitizen(const std::string& zorId, nlohmann::json record);
  void setMaterials(const std::string& zorId, nlohmann::json record);
  // What zor_call answers for this contract and call data ("0x..." hex).
  void setCallResult(const std::string& to, const std::string& data, const std::string& result);

  // Raw transactions received by zor_sendRawTransaction, as sent ("0x...").
  std::vector<std::string> sentTransactions() const;

 private:
  void install();

  mutable std::mutex stateMutex_;
  std::map<std::string, std::string> balances_;
  std::map<std::string, std::string> counts_;
  std::map<std::string, nlohmann::json> deposits_;
  std::map<std::string, nlohmann::json> contracts_;
  std::map<std::pair<std::string, std::string>, nlohmann::json> contractAccounts_;
  std::map<std::string, nlohmann::json> citizens_;
  std::map<std::string, nlohmann::json> materials_;
  std::map<std::pair<std::string, std::string>, std::string> callResults_;
  std::vector<std::string> sent_;
};

}  // namespace zw::testnet
