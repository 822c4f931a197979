#include "chain_client/protocol/web3_service.h"

namespace zw::chain {

Web3Service::Web3Service(std::string nodeUri, std::string nodeZorId)
    : nodeUri_(std::move(nodeUri)),
      nodeZorId_(std::move(nodeZorId)),
      zorApi_(*this),
      citizenApi_(*this),
      ztkApi_(*this),
      bgwApi_(*this) {}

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
  // Requests under way keep their own reference; closing makes them fail
  // while the object stays alive until the last of them returns.
  if (held) held->close();
}

std::shared_ptr<HttpClient> Web3Service::client() const {
  std::lock_guard lock(clientMutex_);
  return client_;
}

}  // namespace zw::chain
