#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "chain_client/utils/hex.h"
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

  // Fixture setters; the values are JSON as the node sends them. A balance
  // is also the balance of the address's deposit record, when it has one.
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

  // A transaction the node took after checking it, as it read it.
  struct AcceptedTransaction {
    std::string raw;   // "0x..." as sent
    std::string hash;  // what the node answered
    std::string from;  // "0x" + hex, as are to and the warrant nodes
    chain::BigInt nonce;
    chain::BigInt gasPrice;
    chain::BigInt gasLimit;
    std::string to;
    chain::BigInt value;
    chain::Bytes data;
    uint64_t type = 0;
    std::vector<std::string> warrantNodes;
    std::string signerPubKeyHash;   // 40 hex digits, recovered from the signature
    bool recoveryIdAsByte = false;  // v written as one byte (00..03), not as 80 for 0
    // The signature as an explorer lists it: v as a quantity ("0x0".."0x3"),
    // r and s as the 32-byte texts signed.
    std::string v;
    std::string r;
    std::string s;
    // A token call that transfers: "0x" + the recipient's hex, and the amount.
    // Empty and 0 for a coin transfer or another call.
    std::string tokenRecipient;
    chain::BigInt tokenAmount;
    // What the sender pays the chain: gas price x gas limit.
    chain::BigInt fee() const { return gasPrice * gasLimit; }
  };

  // From now on zor_sendRawTransaction checks each transaction as a node of
  // this chain and fork does, and refuses it (-32000) unless: it is the
  // 13-item RLP list; its type is 0 (coin), 1 (token call) or 128; a coin
  // transfer has no data and at least 21,000 gas; a token call carries a
  // ZTK payload that decodes, no value and at least its ZTK gas; the gas
  // price is above zero; it names exactly one warrant node; the signature,
  // taken over this chain id and fork id, recovers to the key registered for
  // `from` (setSigner); the nonce is the account's pending count. An accepted
  // transaction raises the pending count (and the materials' nonce).
  //
  // It also keeps the books as the chain does: a transaction is refused
  // (-32000 "insufficient funds for gas * price + value") unless the sender's
  // balance covers its value and its fee, and a token transfer (-32000
  // "insufficient token balance") unless the sender holds the amount on the
  // contract. An accepted one moves the value (or the tokens) from the sender
  // to the recipient and takes the fee from the sender's balance; the
  // balance, the deposit's balance and the contract account then read so.
  void verifyTransactions(int64_t chainId, int64_t forkId);
  // The public-key hash (40 hex digits, with or without "0x") that signs
  // for the account.
  void setSigner(const std::string& account, const std::string& pubKeyHash);
  std::vector<AcceptedTransaction> acceptedTransactions() const;

  // Told of every transaction this node accepts, after it is applied here
  // and before the sender has the hash. Set before the node serves.
  void onAccepted(std::function<void(const AcceptedTransaction&)> listener);
  // Applies a transaction another node of the same chain accepted, as the
  // block that holds it reaches this node: the same moves and nonce.
  void apply(const AcceptedTransaction& tx);

 private:
  void install();
  // Both called with stateMutex_ held.
  void checkFunds(const AcceptedTransaction& tx) const;
  void applyLocked(const AcceptedTransaction& tx);
  chain::BigInt balanceOf(const std::string& address) const;
  void setBalanceLocked(const std::string& address, const chain::BigInt& value);
  // Throws RpcFailure when the node would refuse the transaction.
  AcceptedTransaction verify(const std::string& rawHex) const;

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
  struct ChainIdentity {
    int64_t chainId;
    int64_t forkId;
  };
  std::optional<ChainIdentity> verifying_;
  std::map<std::string, std::string> signers_;
  std::vector<AcceptedTransaction> accepted_;
  std::vector<std::function<void(const AcceptedTransaction&)>> listeners_;
};

}  // namespace zw::testnet
