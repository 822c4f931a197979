/*
 * Keeps a list of nodes and serves it in two ways: as JSON on one GET route, and as a POST route
 * per node that forwards to that node's httpUrl. addNode stores the entry first and registers the
 * route after, so the proxy finds the number from the first request on. setPublishedList changes
 * only what the list says, since the proxies read nodes_. One mutex guards the nodes and the
 * replacement list.
 */
#include "testnet/gateway.h"

#include "testnet/forward.h"
#include "testnet/zor_node.h"

namespace zw::testnet {
namespace {

std::string nodePath(int64_t number) { return "/v1/rpc/node/" + std::to_string(number); }

}  // namespace

Gateway::Gateway(TestNetwork& network) : network_(network) {
  network_.route("GET", kNodesPath,
                 [this](const RecordedRequest&) { return Reply::json(publishedList()); });
}

void Gateway::addNode(const Node& node) {
  {
    std::lock_guard lock(mutex_);
    nodes_.push_back(node);
  }
  const int64_t number = node.number;
  network_.route("POST", nodePath(number),
                 [this, number](const RecordedRequest& request) { return proxy(number, request); });
}

ZorNode& Gateway::addZorNode(int64_t number, const std::string& zorId) {
  const std::string path = "/nodes/" + std::to_string(number);
  ZorNode& node = network_.mount<ZorNode>(path);
  const std::string host = network_.hostPort();
  addNode({number, zorId, network_.url(path),
           (network_.isTls() ? "wss://" : "ws://") + host + path + "/ws"});
  return node;
}

void Gateway::setPublishedList(std::optional<nlohmann::json> list) {
  std::lock_guard lock(mutex_);
  published_ = std::move(list);
}

std::string Gateway::proxyUrl(int64_t number) const { return network_.url(nodePath(number)); }

nlohmann::json Gateway::publishedList() const {
  std::lock_guard lock(mutex_);
  if (published_) return *published_;
  nlohmann::json list = nlohmann::json::array();
  for (const Node& node : nodes_) {
    list.push_back({{"number", node.number},
                    {"zorId", node.zorId},
                    {"httpUrl", node.httpUrl},
                    {"wsUrl", node.wsUrl}});
  }
  return list;
}

Reply Gateway::proxy(int64_t number, const RecordedRequest& request) const {
  std::string target;
  {
    // The address is copied out under the lock and the forwarding runs after it is released, so a
    // slow node holds up neither the list nor the other proxies.
    std::lock_guard lock(mutex_);
    for (const Node& node : nodes_) {
      if (node.number == number) target = node.httpUrl;
    }
  }
  if (target.empty()) return Reply::text(404, "text/plain", "no node " + std::to_string(number));
  return forwardPost(target, request);
}

}  // namespace zw::testnet
