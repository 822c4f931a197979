#pragma once

#include <nlohmann/json.hpp>

#include "chain_client/core/request/post_request.h"
#include <string>
#include <string_view>

namespace zw::chain {

class Web3Service;

// Base of the chain client's method groups: each group reads its owner's
// node URL and HTTP client at every call.
class ServiceAPI {
 public:
  explicit ServiceAPI(const Web3Service& service) : service_(service) {}
  ServiceAPI(const ServiceAPI&) = delete;
  ServiceAPI& operator=(const ServiceAPI&) = delete;

 protected:
  // Parses the node URL (UriFormatError before anything is sent), then posts
  // the call and returns the reply body.
  std::string post(std::string_view method, nlohmann::ordered_json params) const;
  // The same call without waiting (startJsonRpc); a node URL that does not
  // parse is handed to `done` at once.
  void start(std::string_view method, nlohmann::ordered_json params, RpcBodyDone done) const;

  const Web3Service& service_;
};

}  // namespace zw::chain
