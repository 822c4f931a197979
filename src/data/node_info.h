#pragma once

#include <cstdint>
#include <string>

#include "common/json_reader.h"

namespace zw::data {

// One node of the gateway's node list. The wallet reaches a node only through
// the gateway's proxy addresses, which are formed from the node number and
// the gateway of the network selected when the record is built.
class NodeInfo {
 public:
  // Reads "number", "zorId", "httpUrl" and "wsUrl" (an http/https "wsUrl" is
  // turned into ws/wss). The written form uses other keys for the two
  // addresses, so reading it back resets them to "http://" and "ws://".
  static NodeInfo fromJson(const Json& json);
  // {"number", "zorId", "ip", "ws", "proxyUrl", "proxyWs"}.
  Json toJson() const;

  int64_t number() const { return number_; }
  const std::string& zorId() const { return zorId_; }
  const std::string& ip() const { return ip_; }
  const std::string& ws() const { return ws_; }
  const std::string& proxyUrl() const { return proxyUrl_; }
  const std::string& proxyWs() const { return proxyWs_; }

  bool operator==(const NodeInfo&) const = default;

 private:
  int64_t number_ = 0;
  std::string zorId_ = "0x";
  std::string ip_ = "http://";
  std::string ws_ = "ws://";
  std::string proxyUrl_;
  std::string proxyWs_;
};

}  // namespace zw::data
