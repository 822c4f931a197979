/*
 * Gathers the configured network, node registry and databases into one context, and hands out
 * clients from the registry that context holds.
 */
#include "wallet/wallet_context.h"

#include "chain_client/protocol/web3_provider.h"
#include "common/app_config.h"
#include "database/db_config.h"

namespace zw::wallet {

WalletContext WalletContext::fromConfiguration() {
  WalletContext context;
  context.network = config::network();
  context.web3 = chain::Web3Provider::source();
  context.memoryDb = db::memoryDb();
  context.personalizeDb = db::personalizeDb();
  return context;
}

std::shared_ptr<chain::Web3Service> WalletContext::anyZorWeb3Service() const {
  // A default-constructed context has a null registry pointer, so this throws before it would be
  // dereferenced.
  if (!web3) throw chain::NoClientError();
  return web3->anyZorWeb3Service();
}

std::shared_ptr<chain::eth::Web3Service> WalletContext::ethWeb3Service() const {
  if (!web3) throw chain::NoClientError();
  return web3->ethWeb3Service();
}

}  // namespace zw::wallet
