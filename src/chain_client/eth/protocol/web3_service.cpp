#include "chain_client/eth/protocol/web3_service.h"

namespace zw::chain::eth {

Web3Service::Web3Service(std::string nodeUri) : nodeUri_(std::move(nodeUri)), ethApi_(*this) {}

std::shared_ptr<HttpClient> Web3Service::open() {
  std::lock_guard lock(clientMutex_);
  if (!client_) client_ = HttpClient::create();
  return client_;
}

void Web3Service::close() {
  std::shared_ptr<HttpClient> held;
  {
    std::lock_guard lock(clientMutex_);
    held.swap(client_);
  }
  if (held) held->close();
}

std::shared_ptr<HttpClient> Web3Service::client() const {
  std::lock_guard lock(clientMutex_);
  return client_;
}

}  // namespace zw::chain::eth
