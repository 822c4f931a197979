#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace zw::testnet {

// A server on 127.0.0.1 that answers the first request of each connection
// and keeps the connection open, then takes the next request on it without
// a word and closes it: a node or a partner behind a proxy whose connection
// died after the request went through. Requests are counted by what their
// body holds. libcurl sends a request again on a new connection when a
// kept-alive one dies like this, so a request that must arrive at most once
// shows here as arriving twice. A connection kept open holds its thread:
// the client that kept it goes first.
class DroppingServer {
 public:
  DroppingServer();
  ~DroppingServer();
  DroppingServer(const DroppingServer&) = delete;
  DroppingServer& operator=(const DroppingServer&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/rpc"; }
  // How many requests arrived whose body holds `part`.
  int arrivals(const std::string& part) const;

 private:
  void serve();
  void handle(int connection);

  int listener_ = -1;
  uint16_t port_ = 0;
  std::thread acceptor_;
  std::vector<std::thread> connections_;
  mutable std::mutex mutex_;
  std::vector<std::string> bodies_;
};

}  // namespace zw::testnet
