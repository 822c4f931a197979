#include "network/updater/updater_context.h"

#include "chain_client/http/http_client_options.h"
#include "common/app_config.h"
#include "database/db_config.h"
#include "keystore/support_currency.h"
#include "network/config/origin_table.h"
#include "network/explorer/zor_scan_client.h"
#include "network/initialize/api_list.h"
#include "network/initialize/http.h"
#include "network/initialize/node_list.h"
#include "network/initialize/user_agent.h"
#include "network/initialize/web3_provider.h"

namespace zw::net {
namespace {

// The node registry as the updaters ask it: whichever client set is current
// at the moment of each call, as long as it is of the run's network. A run
// still going when the person switched networks then fails instead of
// storing the other network's balances in this network's database.
class RegistrySource final : public chain::Web3ServiceSource {
 public:
  explicit RegistrySource(Network network) : network_(network) {}
  std::shared_ptr<chain::Web3Service> anyZorWeb3Service() const override {
    return Web3Provider::anyZorWeb3Service(network_);
  }
  std::shared_ptr<chain::eth::Web3Service> ethWeb3Service() const override {
    return Web3Provider::ethWeb3Service(network_);
  }

 private:
  const Network network_;
};

}  // namespace

UpdaterContext UpdaterContext::fromConfiguration() {
  UpdaterContext context;
  context.network = config::network();
  context.servicesDb = db::serviceDb();
  context.personalizeDb = db::personalizeDb();
  context.web3 = std::make_shared<RegistrySource>(context.network);
  context.post = [](const std::string& url, const std::string& body) { return net::post(url, body); };
  context.get = [](const std::string& url) { return net::get(url); };
  // No default User-Agent: the Bitcoin balance service is a third party and the
  // User-Agent carries the device identifiers. A request that wants the
  // application's headers (the Ethereum explorer's) sets them itself.
  chain::HttpClientOptions options = chain::defaultHttpClientOptions();
  options.userAgent.clear();
  context.http = chain::HttpClient::create(std::move(options));
  context.userAgent = [] { return net::getUserAgent(); };
  context.defaultBody = [] { return net::defaultBody(); };
  context.displayCurrency = [] { return keystore::supportCurrency(); };
  context.explorer = [](const ClientRequest& request, bool isTestNet) {
    return apiHandle(request, isTestNet);
  };
  context.updateNodeList = [] { return net::updateNodeList(); };
  context.coinListUrl = zorVaneApi().service.coinListUrl();
  context.marketDataOrigin = config::origin(config::OriginKey::MarketData).toString();
  context.bitcoinBalanceOrigin = config::origin(config::OriginKey::BitcoinBalance).toString();
  context.ethereumExplorerUrl = ethereumApi().scan.scan;
  return context;
}

}  // namespace zw::net
