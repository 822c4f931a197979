#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>

#include "testnet/app_service.h"
#include "testnet/bitcoin_balance_service.h"
#include "testnet/citizen_registration.h"
#include "testnet/eth_explorer.h"
#include "testnet/ganache_node.h"
#include "testnet/gas_station.h"
#include "testnet/gateway.h"
#include "testnet/market_data.h"
#include "testnet/test_network.h"
#include "testnet/zor_explorer.h"
#include "testnet/zor_node.h"

namespace zw::testnet {

// The whole local test network behind one port of 127.0.0.1: the gateway
// with its zorvane nodes (GET /v1/rpc/nodes, POST /v1/rpc/node/<n>; a
// transaction one of them accepts is applied on all of them and listed by
// the explorer), the
// zorvane explorer (GET /main/txs..., /ztk-20/...), the application service
// under /app, the citizen registration under /ca, the market data (GET
// /api/v3/coins/markets), the Bitcoin balances (GET /balance), the Ethereum
// explorer (GET /ethscan/api; it lists what ganache mined), the gas prices (GET /json/ethgasAPI.json),
// and an Ethereum node (ganache) behind POST
// /eth. Other services mount their
// routes on the same network as they come. The wallet is pointed at it by
// the files writeClientFiles() writes, never by code of its own.
class LocalTestNetwork {
 public:
  static constexpr const char* kEthPath = "/eth";

  struct Options {
    int port = 0;          // 0: chosen by the system
    int nodes = 3;         // zorvane nodes, numbered 1..nodes
    bool ethereum = true;  // start ganache behind /eth
  };

  explicit LocalTestNetwork(Options options);
  ~LocalTestNetwork();
  LocalTestNetwork(const LocalTestNetwork&) = delete;
  LocalTestNetwork& operator=(const LocalTestNetwork&) = delete;

  TestNetwork& network() { return *network_; }
  Gateway& gateway() { return *gateway_; }
  // Node `number` (1-based).
  ZorNode& node(int number) { return *nodes_.at(static_cast<size_t>(number - 1)); }
  int nodeCount() const { return static_cast<int>(nodes_.size()); }
  ZorExplorer& explorer() { return *explorer_; }
  AppService& appService() { return *appService_; }
  CitizenRegistration& citizenRegistration() { return *citizenRegistration_; }
  MarketData& marketData() { return *marketData_; }
  BitcoinBalanceService& bitcoinBalance() { return *bitcoinBalance_; }
  EthExplorer& ethExplorer() { return *ethExplorer_; }
  GasStation& gasStation() { return *gasStation_; }
  // The account id the gateway publishes for node `number`.
  static std::string nodeZorId(int number);
  // Null when started without Ethereum.
  GanacheNode* ganache() { return ganache_.get(); }

  // Every service of the origin table on this network, for every network.
  nlohmann::json origins() const;
  // A server list whose addresses are on this network.
  nlohmann::json serverList() const;
  // "origins.json" and both server lists ("mainnet_info.json",
  // "testnet_info.json") into the wallet's configuration folder
  // `configDir`, where they take the place of the program's own; the
  // folder is created.
  void writeClientFiles(const std::filesystem::path& configDir) const;

 private:
  // Ganache first: the network's routes to it must not outlive it.
  std::unique_ptr<GanacheNode> ganache_;
  std::unique_ptr<TestNetwork> network_;
  Gateway* gateway_ = nullptr;
  ZorExplorer* explorer_ = nullptr;
  AppService* appService_ = nullptr;
  CitizenRegistration* citizenRegistration_ = nullptr;
  MarketData* marketData_ = nullptr;
  BitcoinBalanceService* bitcoinBalance_ = nullptr;
  EthExplorer* ethExplorer_ = nullptr;
  GasStation* gasStation_ = nullptr;
  std::vector<ZorNode*> nodes_;
};

}  // namespace zw::testnet
