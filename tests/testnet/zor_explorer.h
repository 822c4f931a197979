#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testnet/test_network.h"
#include "testnet/zor_node.h"

namespace zw::testnet {

// The zorvane explorer's REST interface over fixtures:
//   GET /main/txs?address=A&page=P&size=S   page P (from 1) of A's transactions
//   GET /main/txs/{hash}                     one transaction, 404 when unknown
//   GET /ztk-20/{contract}/txs?zorId=Z&page=P&size=S
//                                            page P of Z's transfers on the contract
// Lists are kept newest first, as the explorer serves them. A page past the
// end is an empty page. A request without a positive page or size gets 400,
// as a strict explorer answers. Failures on demand go through the network's
// injectFault with the paths above ("/main/txs", "/main/txs/0x..",
// "/ztk-20/0x../txs").
class ZorExplorer : public RouteModule {
 public:
  explicit ZorExplorer(TestNetwork& network);

  // Adds a transaction (JSON as the explorer sends it, with a "hash") to
  // the front of `address`'s list and makes it readable by its hash.
  void addTransaction(const std::string& address, const nlohmann::json& tx);
  // Makes a transaction readable by hash without listing it for anybody.
  void putTransaction(const std::string& hash, const nlohmann::json& tx);
  // Adds a transfer (JSON as the explorer sends it) to the front of
  // `zorId`'s list on `contract`.
  void addTransfer(const std::string& contract, const std::string& zorId,
                   const nlohmann::json& transfer);
  // Lists a transaction a node of the chain accepted, as the explorer
  // indexes a new block: a coin transfer in the main lists of both sender
  // and recipient, a token transfer readable by hash and in both sides'
  // lists on its contract, any other call in the sender's main list. Each
  // gets the next block number and the current local time.
  void recordAccepted(const ZorNode::AcceptedTransaction& tx);

 private:
  void routeTransaction(const std::string& hash);
  void routeContract(const std::string& contract);
  static Reply page(const std::vector<nlohmann::json>& newestFirst, const RecordedRequest& request);

  TestNetwork& network_;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<nlohmann::json>> byAddress_;
  std::map<std::string, nlohmann::json> byHash_;
  std::map<std::string, std::map<std::string, std::vector<nlohmann::json>>> byContract_;
  // Above the blocks of any canned history.
  long nextBlock_ = 100000;
};

}  // namespace zw::testnet
