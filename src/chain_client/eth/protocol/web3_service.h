#pragma once

#include <memory>
#include <string>

#include "chain_client/eth/protocol/eth_api.h"
#include "chain_client/http/held_http_client.h"

namespace zw::chain::eth {

// The JSON-RPC client of one Ethereum node; the same shape and HTTP client
// lifecycle as the chain client (zw::chain::Web3Service), with its own debug
// log channel. Thread-safe.
class Web3Service {
 public:
  explicit Web3Service(std::string nodeUri);
  Web3Service(const Web3Service&) = delete;
  Web3Service& operator=(const Web3Service&) = delete;

  const std::string& nodeUri() const { return nodeUri_; }

  // Makes the HTTP client when absent; returns the held one either way.
  std::shared_ptr<HttpClient> open() { return held_.open(); }
  // Closes and drops the held client; requests under way on it fail with
  // HttpError (ClientClosed). Nothing happens when none is held.
  void close() { held_.close(); }
  // The held client, or null.
  std::shared_ptr<HttpClient> client() const { return held_.get(); }

  const EthAPI& eth() const { return ethApi_; }

 private:
  const std::string nodeUri_;
  EthAPI ethApi_;

  HeldHttpClient held_;
};

}  // namespace zw::chain::eth
