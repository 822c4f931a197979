/*
 * Builds the surroundings the updaters are tested in: test services on a local network, two
 * databases in a folder of the bed's own, and a context that leads to both. The constructor sets
 * the folder, opens the databases and fills the context, with the node clients last. makeWallet
 * and coinRow make rows for a test to store, while balances and histories read back what the
 * databases hold afterwards.
 */
#include "updater_test_bed.h"

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/eth/protocol/web3_service.h"
#include "chain_client/protocol/web3_service.h"
#include "common/app_config.h"
#include "data/coin_service_info.h"
#include "database/app_support_dir.h"
#include "keystore/keystore.h"
#include "testnet/static_web3_service_source.h"

namespace zw::net::testing {

// The same index gives the same key and addresses in every run. The index fills the last two key
// bytes, so 258 (0x0102) gives key[30] = 1 and key[31] = 2. The fixed first byte keeps the key
// nonzero and below the order of the secp256k1 curve, as a private key must be.
TestWallet makeWallet(int index, int64_t priority) {
  chain::Bytes key(32, 0);
  key[0] = 0x5a;
  key[31] = static_cast<uint8_t>(index);
  key[30] = static_cast<uint8_t>(index >> 8);

  keystore::Keystore keystore;
  // Takes only the low byte of the index, so wallets 1 and 257 would share a pubHash; keep indexes
  // within one test below 256 apart.
  keystore.pubHash = chain::hex::encode(chain::Bytes(20, static_cast<uint8_t>(index)));
  keystore.zorId = keystore::ZorId{"c" + std::to_string(index), index};
  keystore.ethereum = keystore::Ethereum::fromPrivateKey(key);
  keystore.address = keystore.ethereum->address;
  keystore.bitcoin = keystore::Bitcoin::fromPrivateKey(key);
  keystore.name = "wallet " + std::to_string(index);

  TestWallet wallet;
  wallet.pubHash = keystore.pubHash;
  wallet.zorId = keystore.getZorId();
  wallet.ethAddress = keystore.getEthereum();
  wallet.btcAddress = keystore.getBitcoin(true);
  wallet.row = db::KeystoreData(keystore.pubHash, priority, keystore.toJson().dump());
  return wallet;
}

db::CoinInfoData coinRow(const std::string& currencyId, const std::string& symbol,
                         const std::string& contract, int64_t priority) {
  data::CoinServiceInfo info;
  info.currencyId = currencyId;
  info.contract = contract;
  info.dappSymbol = symbol;
  // The first two characters of the id choose the chain: "010000000777" gives "ETH",
  // "020000000003" gives "BTC", and any other start, such as "00", gives "ZOR".
  info.dappType = currencyId.substr(0, 2) == "01" ? "ETH" : currencyId.substr(0, 2) == "02" ? "BTC" : "ZOR";
  return db::CoinInfoData(currencyId, symbol, *info.dappType, contract, priority,
                          info.toJson().dump());
}

UpdaterTestBed::UpdaterTestBed(const testnet::GanacheNode* ganache)
    : zor(network.mount<testnet::ZorNode>()),
      app(network.mount<testnet::AppService>()),
      market(network.mount<testnet::MarketData>()),
      bitcoin(network.mount<testnet::BitcoinBalanceService>()),
      ethExplorer(network.mount<testnet::EthExplorer>()) {
  // Without a ganache node `eth` stays null, and useZorNodes then passes on a null Ethereum
  // service.
  if (ganache != nullptr) eth = &network.mount<testnet::EthNodeProxy>(ganache->url());
  config::setNetwork(Network::MAIN_NET);
  // This setting lives outside the bed and must come before the databases are opened; a second bed
  // alive at the same time would redirect it.
  db::setApplicationSupportDirectory(dir_.path());
  servicesDb = std::make_shared<db::ServicesDb>();
  personalizeDb = std::make_shared<db::PersonalizeDb>();
  // Open both files now, while the folder points at this bed's own.
  servicesDb->allCoinInfoList().get();
  personalizeDb->allBalance().get();

  context = std::make_shared<UpdaterContext>();
  context->network = Network::MAIN_NET;
  context->servicesDb = servicesDb;
  context->personalizeDb = personalizeDb;
  // Makes a new client for each request, unlike context->http below, which is one client kept for
  // the life of the context.
  context->post = [](const std::string& url, const std::string& body) {
    return chain::HttpClient::create()->post(
        url, body, {{"Content-Type", "application/json"}, {"User-Agent", "zw-test"}});
  };
  context->get = [](const std::string& url) {
    return chain::HttpClient::create()->get(
        url, {{"Content-Type", "application/json"}, {"User-Agent", "zw-test"}});
  };
  context->http = chain::HttpClient::create();
  context->userAgent = [] { return std::string("zw-test"); };
  context->defaultBody = [] {
    return zw::Json{
        {"v_app_os", "Linux"},    {"v_app_version", "0.1.0"},     {"v_app_code", "1"},
        {"v_country_code", "US"}, {"v_device_code", "TESTCODE1"}, {"check_token", "4820"}};
  };
  context->displayCurrency = [] { return std::string("USD"); };
  context->coinListUrl = app.baseUrl() + testnet::AppService::kCoinListPath;
  context->marketDataOrigin = market.origin();
  context->bitcoinBalanceOrigin = bitcoin.origin();
  context->ethereumExplorerUrl = ethExplorer.apiUrl();
  // Comes last because it writes into the context and reads `eth`, so both must be set by now.
  useZorNodes({zor.path()});
}

UpdaterTestBed::~UpdaterTestBed() {
  // The context holds both databases too, so it goes first; the two resets after it then drop the
  // bed's own references. dir_ is a member and is destroyed only after this body, when the bed no
  // longer holds a database in that folder.
  context.reset();
  servicesDb.reset();
  personalizeDb.reset();
  db::setApplicationSupportDirectory(std::nullopt);
}

void UpdaterTestBed::useZorNodes(const std::vector<std::string>& paths) {
  // Opened as the node registry opens its clients: each keeps its
  // connections for the requests that follow.
  std::vector<std::shared_ptr<chain::Web3Service>> zorServices;
  for (const auto& path : paths) {
    zorServices.push_back(std::make_shared<chain::Web3Service>(network.url(path), "0x01"));
    zorServices.back()->open();
  }
  std::shared_ptr<chain::eth::Web3Service> ethService;
  if (eth != nullptr) {
    ethService = std::make_shared<chain::eth::Web3Service>(eth->url());
    ethService->open();
  }
  context->web3 = std::make_shared<testnet::StaticWeb3ServiceSource>(std::move(zorServices),
                                                                     std::move(ethService));
}

std::vector<db::BalanceData> UpdaterTestBed::balances() const {
  return personalizeDb->allBalance().get();
}

std::vector<db::HistoryData> UpdaterTestBed::histories() const {
  std::vector<db::HistoryData> rows;
  // Sorts by wallet and coin, then by falling tx_dt, with tx_id settling ties, so that tests can
  // compare rows by position.
  for (const auto& row : personalizeDb->select(db::Query{
           "SELECT * FROM history ORDER BY pub_hash, currency_id, tx_dt DESC, tx_id", {}, {"history"}})) {
    rows.push_back(db::HistoryData::fromData(row));
  }
  return rows;
}

}  // namespace zw::net::testing
