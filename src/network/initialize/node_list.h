#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "data/node_info.h"

namespace zw::net {

// A node-list reply that is not a 200 answer holding a JSON array of node
// objects.
class NodeListError : public std::runtime_error {
 public:
  enum class Kind {
    Status,    // an answer other than 200
    NotJson,   // a body that is not JSON
    NotAList,  // JSON, but not an array
  };

  NodeListError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// The gateway's node list of the selected network: its origin (scheme and
// host[:port]) followed by "/v1/rpc/nodes".
std::string nodesApiUrl();

// Fetches the node list from the gateway and, only when the reply has status
// 200 and its body is a JSON array of node objects, rewrites the memory
// database's node rows in one transaction and re-initialises Web3Provider
// with the new nodes and the Ethereum node of the server list. Returns the
// nodes in reply order.
//
// Any other reply, or no reply, throws (NodeListError, chain::HttpError,
// JsonTypeError) and leaves the stored rows and the registry as they
// were. A failure of the row writes alone is logged and does not affect the
// returned list or the registry. Needs initConfig, initUserAgent and
// loadApiList.
std::vector<data::NodeInfo> updateNodeList();

// The stored nodes, each rebuilt from its row's body (a row without a body
// counts as "{}"). Throws when the memory database cannot be read or a body
// is not a JSON object.
std::vector<data::NodeInfo> nodeList();

}  // namespace zw::net
