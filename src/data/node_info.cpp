/*
 * Builds a node record from a gateway list entry, filling absent values with defaults, and derives
 * two proxy addresses from the node number and the configured gateway. Those addresses are fixed
 * at reading time, so a later change of gateway does not reach records already built.
 */
#include "data/node_info.h"

#include "common/app_config.h"

namespace zw::data {
namespace {

std::string rewriteScheme(std::string url) {
  if (url.rfind("http://", 0) == 0) return "ws://" + url.substr(7);
  if (url.rfind("https://", 0) == 0) return "wss://" + url.substr(8);
  return url;
}

std::string nodePath(int64_t number) { return "/v1/rpc/node/" + std::to_string(number); }

}  // namespace

NodeInfo NodeInfo::fromJson(const Json& json) {
  json::requireObject(json, "node");
  NodeInfo node;
  node.number_ = json::readInteger(json, "number").value_or(0);
  node.zorId_ = json::readText(json, "zorId").value_or("0x");
  node.ip_ = json::readText(json, "httpUrl").value_or("http://");
  if (auto ws = json::readText(json, "wsUrl")) node.ws_ = rewriteScheme(std::move(*ws));

  // A local test gateway speaks plain http; the real ones speak https.
  const bool plain = config::baseApiScheme() == "http";
  // Needs number_ to be set already. Number 3 gives a path ending in /v1/rpc/node/3 here, and the
  // same path plus "/ws" for the socket address.
  node.proxyUrl_ = std::string(plain ? "http" : "https") + "://" + config::baseApiUrl() +
                   nodePath(node.number_);
  node.proxyWs_ = std::string(plain ? "ws" : "wss") + "://" + config::baseApiUrl() +
                  nodePath(node.number_) + "/ws";
  return node;
}

Json NodeInfo::toJson() const {
  Json out = Json::object();
  out["number"] = number_;
  out["zorId"] = zorId_;
  out["ip"] = ip_;
  out["ws"] = ws_;
  out["proxyUrl"] = proxyUrl_;
  out["proxyWs"] = proxyWs_;
  return out;
}

}  // namespace zw::data
