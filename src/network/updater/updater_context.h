#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "chain_client/http/http_client.h"
#include "chain_client/protocol/web3_service_source.h"
#include "common/json_reader.h"
#include "common/network_type.h"
#include "data/node_info.h"
#include "database/personalize_db.h"
#include "database/services_db.h"
#include "network/explorer/client_request.h"
#include "network/explorer_records/local_time.h"

namespace zw::net {

// Everything the updaters reach outside themselves, handed in: the databases,
// the chain clients, the HTTP layer, the service addresses and the clock.
// The application fills it from its configuration (fromConfiguration); tests
// point it at the local test network. The updaters only read it, so one
// context may serve calls on several threads at once.
struct UpdaterContext {
  // A request of the application's REST layer: "Content-Type" and
  // "User-Agent" added, the request logged, the response returned whatever
  // its status; a request without a response throws.
  using Post = std::function<chain::HttpResponse(const std::string& url, const std::string& body)>;
  using Get = std::function<chain::HttpResponse(const std::string& url)>;
  // The zorvane explorer client: the result map of a request, or a failure.
  using Explorer = std::function<Json(const ClientRequest& request, bool isTestNet)>;
  using NodeListUpdate = std::function<std::vector<data::NodeInfo>()>;

  Network network = Network::MAIN_NET;
  std::shared_ptr<db::ServicesDb> servicesDb;
  std::shared_ptr<db::PersonalizeDb> personalizeDb;
  // The node registry: a random zorvane client per call, the Ethereum client.
  std::shared_ptr<const chain::Web3ServiceSource> web3;

  Post post;
  Get get;
  // The HTTP client for the requests the updaters send on a client of their
  // own (Bitcoin balances, the Ethereum explorer). Every run uses this one,
  // so its connections stay open from one refresh to the next instead of
  // being opened again for each. It adds no header of the application's own
  // (no User-Agent): a request sends exactly the headers it names.
  std::shared_ptr<chain::HttpClient> http;
  std::function<std::string()> userAgent;
  // The fields every application-service request carries.
  std::function<Json()> defaultBody;
  // The display currency ("USD", "KRW", ...).
  std::function<std::string()> displayCurrency;
  Explorer explorer;
  NodeListUpdate updateNodeList;
  Clock now = systemClock();

  // The application service's coin list ("<service>/coinlist").
  std::string coinListUrl;
  // "scheme://host[:port]" of the market-data and Bitcoin balance services.
  std::string marketDataOrigin;
  std::string bitcoinBalanceOrigin;
  // The Ethereum explorer's programming interface, query included if any.
  std::string ethereumExplorerUrl;

  // The token whose balances a separate receipt contract reports, in
  // checksum form (compared with a coin's "0x" + contract exactly), and that
  // receipt contract, in lower case. They are deployment data: empty, no coin
  // is redirected and every ERC-20 token answers for itself.
  std::string receiptTokenContract;
  std::string receiptAccountContract;

  // How many wallet-and-coin balance queries are under way at once: all of
  // them by default (the HTTP clients bound the connections to each host);
  // 1 sends one request at a time.
  std::size_t balanceConcurrency = std::numeric_limits<std::size_t>::max();

  // The context of the current configuration: its network and databases,
  // the node registry, the REST layer (post, get, User-Agent, common body),
  // the server list, the origin table and the display currency. Needs
  // initConfig, initUserAgent and loadApiList.
  static UpdaterContext fromConfiguration();
};

}  // namespace zw::net
