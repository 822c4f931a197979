#pragma once

#include <memory>
#include <vector>

#include "chain_client/protocol/web3_service_source.h"

namespace zw::testnet {

// A fixed list of clients standing in for the node registry of the network
// services: a uniformly random zorvane client per call, the one Ethereum
// client, "not initialized." when empty.
class StaticWeb3ServiceSource : public chain::Web3ServiceSource {
 public:
  StaticWeb3ServiceSource(std::vector<std::shared_ptr<chain::Web3Service>> zorServices,
                          std::shared_ptr<chain::eth::Web3Service> ethService)
      : zorServices_(std::move(zorServices)), ethService_(std::move(ethService)) {}

  std::shared_ptr<chain::Web3Service> anyZorWeb3Service() const override;
  std::shared_ptr<chain::eth::Web3Service> ethWeb3Service() const override;

 private:
  std::vector<std::shared_ptr<chain::Web3Service>> zorServices_;
  std::shared_ptr<chain::eth::Web3Service> ethService_;
};

}  // namespace zw::testnet
