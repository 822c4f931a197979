#pragma once

#include <memory>
#include <string>
#include <vector>

#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/protocol/web3_service.h"
#include "common/network_type.h"
#include "data/node_info.h"

namespace zw::net {

// The registry of JSON-RPC clients: one zorvane client per node of the last
// node list, each on the gateway's proxy address of its node, and one
// Ethereum client. Every initialize builds a complete new set and swaps it in
// at once; a client handed out before keeps working until its last holder
// lets it go, so nothing is closed under a request in flight.
// Installs itself as the chain client's source (zw::chain::Web3Provider).
// Thread-safe; no instances.
class Web3Provider {
 public:
  Web3Provider() = delete;

  // Opens a zorvane client for each node (its proxyUrl and zorId), in order,
  // and an Ethereum client on `ethereumUrl`, then replaces the whole set.
  // `network` is the one whose node list this is.
  static void initialize(const std::vector<data::NodeInfo>& nodes, const std::string& ethereumUrl,
                         Network network);

  // A client of a node chosen uniformly at random; std::runtime_error
  // "not initialized." when the registry holds none.
  static std::shared_ptr<chain::Web3Service> anyZorWeb3Service();
  // The Ethereum client; "not initialized." before the first initialize.
  static std::shared_ptr<chain::eth::Web3Service> ethWeb3Service();

  // The same for work done for one network (an updater's run): a set made
  // for another network, because the person switched while the run went on,
  // is a std::runtime_error, so that no answer of the other network's nodes
  // is stored as this one's.
  static std::shared_ptr<chain::Web3Service> anyZorWeb3Service(Network network);
  static std::shared_ptr<chain::eth::Web3Service> ethWeb3Service(Network network);

  // The zorvane clients of the current set, in node order (empty before the
  // first initialize).
  static std::vector<std::shared_ptr<chain::Web3Service>> zorWeb3List();
};

}  // namespace zw::net
