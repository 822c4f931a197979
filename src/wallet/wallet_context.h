#pragma once

#include <memory>

#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/protocol/web3_service.h"
#include "chain_client/protocol/web3_service_source.h"
#include "common/network_type.h"
#include "database/memory_db.h"
#include "database/personalize_db.h"

namespace zw::wallet {

// Everything a send reaches outside itself, handed in: the selected network
// (it chooses the chain ids), the node registry, the memory database (the
// node table of the materials fallback) and the personal database (the
// address book). A flow reads only what it is given, so a send that started
// keeps one network, one registry snapshot and one set of databases to its
// end, whatever a configuration reset does meanwhile. One context may serve
// calls on several threads at once.
struct WalletContext {
  Network network = Network::MAIN_NET;
  std::shared_ptr<const chain::Web3ServiceSource> web3;
  std::shared_ptr<db::MemoryDb> memoryDb;
  std::shared_ptr<db::PersonalizeDb> personalizeDb;

  // The context of the current configuration: its network, the database
  // objects of its slots and the node registry's current set of clients.
  // A slot that is not set yet fails with "not initialized.".
  static WalletContext fromConfiguration();

  // A zorvane client of a random node, and the Ethereum client, of the
  // registry; chain::NoClientError ("not initialized.") when it has none.
  std::shared_ptr<chain::Web3Service> anyZorWeb3Service() const;
  std::shared_ptr<chain::eth::Web3Service> ethWeb3Service() const;
};

}  // namespace zw::wallet
