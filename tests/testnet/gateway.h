#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "testnet/test_network.h"

namespace zw::testnet {

class ZorNode;

// The gateway of a zorvane network: GET /v1/rpc/nodes publishes the node
// list, and POST /v1/rpc/node/<number> passes a JSON-RPC request on to the
// node of that number and its answer back, status and body unchanged.
class Gateway : public RouteModule {
 public:
  static constexpr const char* kNodesPath = "/v1/rpc/nodes";

  // One entry of the published list.
  struct Node {
    int64_t number = 0;
    std::string zorId;
    std::string httpUrl;  // where the proxy sends the node's traffic
    std::string wsUrl;
  };

  explicit Gateway(TestNetwork& network);

  // Publishes the node and proxies its number to its httpUrl (plain http).
  void addNode(const Node& node);
  // A zorvane test node of this network on "/nodes/<number>", published and
  // proxied under `number`. On a plain-HTTP network only.
  ZorNode& addZorNode(int64_t number, const std::string& zorId);
  // Publishes exactly this JSON instead of the list built from the nodes (the
  // proxies stay); nullopt goes back to the built list.
  void setPublishedList(std::optional<nlohmann::json> list);

  // "<origin>/v1/rpc/node/<number>"
  std::string proxyUrl(int64_t number) const;
  // The published list as the gateway would answer it now.
  nlohmann::json publishedList() const;

 private:
  Reply proxy(int64_t number, const RecordedRequest& request) const;

  TestNetwork& network_;
  mutable std::mutex mutex_;
  std::vector<Node> nodes_;
  std::optional<nlohmann::json> published_;
};

}  // namespace zw::testnet
