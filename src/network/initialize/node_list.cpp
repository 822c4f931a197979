#include "network/initialize/node_list.h"

#include <nlohmann/json.hpp>

#include "common/app_config.h"
#include "common/log.h"
#include "database/db_config.h"
#include "network/initialize/api_list.h"
#include "network/initialize/http.h"
#include "network/initialize/web3_provider.h"

namespace zw::net {
namespace {

constexpr const char* kNodesPath = "/v1/rpc/nodes";

// The reply as node records and their rows; nothing is stored yet.
struct ParsedList {
  std::vector<data::NodeInfo> nodes;
  std::vector<db::Node> rows;
};

ParsedList parseReply(const HttpResponse& response) {
  if (response.status != 200) {
    throw NodeListError(NodeListError::Kind::Status, "node list: the gateway answered status " +
                                                         std::to_string(response.status));
  }
  Json doc;
  try {
    doc = json::parse<Json>(response.body);
  } catch (const Json::parse_error& e) {
    throw NodeListError(NodeListError::Kind::NotJson,
                        std::string("node list: the reply is not JSON: ") + e.what());
  }
  if (!doc.is_array())
    throw NodeListError(NodeListError::Kind::NotAList, "node list: the reply is not a JSON array");

  ParsedList list;
  list.nodes.reserve(doc.size());
  list.rows.reserve(doc.size());
  for (const Json& element : doc) {
    logPrint(LogChannel::Main, "nodeInfo : " + element.dump());
    data::NodeInfo node = data::NodeInfo::fromJson(element);
    list.rows.emplace_back(node.zorId(), node.number(), node.toJson().dump());
    list.nodes.push_back(std::move(node));
  }
  return list;
}

void storeRows(const std::vector<db::Node>& rows) {
  try {
    const std::shared_ptr<db::MemoryDb> memory = db::memoryDb();
    memory->batch([&](db::Batch& batch) {
      batch.deleteAll(memory->nodes());
      batch.insertOrUpdateAll(memory->nodes(), rows);
    });
  } catch (const std::exception&) {
    logCaughtFailure(LogChannel::Main, "node rows not stored: ");
  }
}

}  // namespace

std::string nodesApiUrl() {
  return config::baseApiScheme() + "://" + config::baseApiUrl() + kNodesPath;
}

std::vector<data::NodeInfo> updateNodeList() {
  const Network network = config::network();
  const std::string url = nodesApiUrl();
  logPrint(LogChannel::Main, "nodesApiUrl : " + url);
  // Read before anything changes: without a server list nothing is replaced.
  const std::string ethereumUrl = ethereumApi().infura.infuraJsonRpc;

  HttpHeaders headers{{"Content-Type", "application/json"}};
  const HttpResponse reply = get(url, headers);
  // A list asked for before the person switched networks and answered after
  // would become the new network's registry and node rows, its proxies
  // built on the new network's gateway: nothing of it is kept.
  if (config::network() != network) {
    throw std::runtime_error("the node list of " + toString(network) +
                             " came after the switch to " + toString(config::network()));
  }
  ParsedList list = parseReply(reply);

  storeRows(list.rows);
  Web3Provider::initialize(list.nodes, ethereumUrl, network);
  return std::move(list.nodes);
}

std::vector<data::NodeInfo> nodeList() {
  std::vector<data::NodeInfo> nodes;
  for (const db::Node& row : db::memoryDb()->allNodes().get()) {
    nodes.push_back(data::NodeInfo::fromJson(json::parse<Json>(row.body.value_or("{}"))));
  }
  return nodes;
}

}  // namespace zw::net
