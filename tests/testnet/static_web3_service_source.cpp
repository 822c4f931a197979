#include "testnet/static_web3_service_source.h"

#include <random>
#include <stdexcept>

namespace zw::testnet {

std::shared_ptr<chain::Web3Service> StaticWeb3ServiceSource::anyZorWeb3Service() const {
  if (zorServices_.empty()) throw chain::NoClientError();
  // Seeded once per thread: a refresh asks for a node for every wallet.
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, zorServices_.size() - 1);
  return zorServices_[pick(generator)];
}

std::shared_ptr<chain::eth::Web3Service> StaticWeb3ServiceSource::ethWeb3Service() const {
  if (!ethService_) throw chain::NoClientError();
  return ethService_;
}

}  // namespace zw::testnet
