#pragma once

#include <memory>

#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/protocol/web3_service.h"
#include "chain_client/protocol/web3_service_source.h"

namespace zw::chain {

// The process-wide access to the chain clients, for the layers below the
// network services. Getters make no request. Thread-safe.
class Web3Provider {
 public:
  // Installs the source (the node registry); null removes it.
  static void install(std::shared_ptr<const Web3ServiceSource> source);

  // The installed source; null when none is installed.
  static std::shared_ptr<const Web3ServiceSource> source();
  // Forward to the installed source; NoClientError when none is installed.
  static std::shared_ptr<Web3Service> anyZorWeb3Service();
  static std::shared_ptr<eth::Web3Service> ethWeb3Service();
};

}  // namespace zw::chain
