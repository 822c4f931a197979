#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "testnet/test_network.h"

namespace zw::testnet {

// The Ethereum explorer's account queries on one path (kApiPath unless given):
//   ?module=account&action=txlist&address=..&offset=..   normal transactions
//   ?module=account&action=tokentx&contractaddress=..&address=..&offset=..
// answered as {"status", "message", "result": [...]}, newest first as added,
// at most `offset` entries. Addresses compare without regard to letter case.
// A query it does not know gets the explorer's error form, whose "result" is
// a text.
//
// Following a node (followNode), it also lists what that node mined: before
// each answer it reads the blocks mined since the last one it read, their
// transactions and receipts, and indexes each transaction under its sender
// and recipient and each ERC-20 Transfer event under both sides and the
// emitting contract. What a node mined comes before the added entries.
class EthExplorer : public RouteModule {
 public:
  static constexpr const char* kApiPath = "/eth-explorer/api";

  explicit EthExplorer(TestNetwork& network, std::string path = kApiPath);

  const std::string& path() const { return path_; }
  // The base URL the server list names; `query` is its own query part.
  std::string apiUrl(const std::string& query = "") const {
    return network_.url(path_) + (query.empty() ? "" : "?" + query);
  }

  // Entries are kept newest first: add the newest first.
  void addTransaction(const std::string& address, nlohmann::json record);
  void addTokenTransfer(const std::string& address, const std::string& contract,
                        nlohmann::json record);
  // Lists what the Ethereum node at `nodeUrl` (JSON-RPC) mined, from its
  // first block. Set before the explorer serves.
  void followNode(std::string nodeUrl);

 private:
  // Called with mutex_ held.
  void readNewBlocks();
  void indexTransaction(const nlohmann::json& block, const nlohmann::json& tx);
  nlohmann::json tokenFacts(const std::string& contract);
  TestNetwork& network_;
  const std::string path_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<nlohmann::json>> transactions_;
  std::map<std::pair<std::string, std::string>, std::vector<nlohmann::json>> transfers_;
  std::string nodeUrl_;
  int64_t nextBlock_ = 0;
  // Newest first, as mined.
  std::map<std::string, std::vector<nlohmann::json>> minedTransactions_;
  std::map<std::pair<std::string, std::string>, std::vector<nlohmann::json>> minedTransfers_;
  // tokenName, tokenSymbol, tokenDecimal of each contract seen.
  std::map<std::string, nlohmann::json> tokens_;
};

}  // namespace zw::testnet
