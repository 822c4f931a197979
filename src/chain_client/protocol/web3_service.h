#pragma once

#include <memory>
#include <string>

#include "chain_client/http/held_http_client.h"
#include "chain_client/protocol/bgw_api.h"
#include "chain_client/protocol/citizen_api.h"
#include "chain_client/protocol/zor_api.h"
#include "chain_client/protocol/ztk_api.h"

namespace zw::chain {

// The JSON-RPC client of one zorvane node. Holds no cache and never retries.
//
// The HTTP client is absent until open() and absent again after close();
// requests are allowed in both states and, while it is absent, each one goes
// out through a client made for that request alone. Thread-safe.
class Web3Service {
 public:
  // Neither validates nor connects; a malformed URL fails each request.
  Web3Service(std::string nodeUri, std::string nodeZorId);
  Web3Service(const Web3Service&) = delete;
  Web3Service& operator=(const Web3Service&) = delete;

  const std::string& nodeUri() const { return nodeUri_; }
  // The account id of the node behind nodeUri; never sent, read by callers.
  const std::string& nodeZorId() const { return nodeZorId_; }

  // Makes the HTTP client when absent; returns the held one either way.
  std::shared_ptr<HttpClient> open() { return held_.open(); }
  // Closes and drops the held client; requests under way on it fail with
  // HttpError (ClientClosed). Nothing happens when none is held.
  void close() { held_.close(); }
  // The held client, or null.
  std::shared_ptr<HttpClient> client() const { return held_.get(); }

  const ZorAPI& zor() const { return zorApi_; }
  const ZtkAPI& ztk() const { return ztkApi_; }
  const CitizenAPI& citizen() const { return citizenApi_; }
  const BgwAPI& bgw() const { return bgwApi_; }

 private:
  const std::string nodeUri_;
  const std::string nodeZorId_;
  ZorAPI zorApi_;
  CitizenAPI citizenApi_;
  ZtkAPI ztkApi_;
  BgwAPI bgwApi_;

  HeldHttpClient held_;
};

}  // namespace zw::chain
