#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "database/personalize_db.h"
#include "database/services_db.h"
#include "network/updater/updater_context.h"
#include "support/temp_dir.h"
#include "testnet/app_service.h"
#include "testnet/bitcoin_balance_service.h"
#include "testnet/eth_explorer.h"
#include "testnet/eth_node_proxy.h"
#include "testnet/ganache_node.h"
#include "testnet/market_data.h"
#include "testnet/test_network.h"
#include "testnet/zor_node.h"

namespace zw::net::testing {

// The coins of the tests: the chains' own coins, a ZTK token and an ERC-20
// token.
inline constexpr const char* kZor = "000000000001";
inline constexpr const char* kZtk = "000000000123";
inline constexpr const char* kEther = "010000000002";
inline constexpr const char* kToken = "010000000777";
inline constexpr const char* kBitcoin = "020000000003";

inline int64_t unixSeconds(std::chrono::system_clock::time_point when) {
  return std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
}

// A wallet of the tests: its keystore row and the addresses the updaters
// ask about.
struct TestWallet {
  std::string pubHash;
  std::string zorId;       // "0x" + 20 hex digits
  std::string ethAddress;  // "0x" + 40 lower-case hex digits
  std::string btcAddress;  // main network
  db::KeystoreData row;
};

// Wallet number `index` (from 1), made from a private key of its own.
TestWallet makeWallet(int index, int64_t priority = 0);

// A coin row as the coin-list updater stores it.
db::CoinInfoData coinRow(const std::string& currencyId, const std::string& symbol,
                         const std::string& contract = "", int64_t priority = 0);

// The local test network with every service the updaters talk to, fresh
// databases in a folder of their own, and a context pointing at all of it.
// The Ethereum node is a proxy in front of `ganache` when one is given.
class UpdaterTestBed {
 public:
  explicit UpdaterTestBed(const testnet::GanacheNode* ganache = nullptr);
  ~UpdaterTestBed();

  testnet::TestNetwork network;
  testnet::ZorNode& zor;
  testnet::AppService& app;
  testnet::MarketData& market;
  testnet::BitcoinBalanceService& bitcoin;
  testnet::EthExplorer& ethExplorer;
  testnet::EthNodeProxy* eth = nullptr;

  std::shared_ptr<db::ServicesDb> servicesDb;
  std::shared_ptr<db::PersonalizeDb> personalizeDb;
  std::shared_ptr<UpdaterContext> context;

  // Replaces the node registry of the context: a zorvane client per path
  // on this network (none gives an empty registry) and the Ethereum proxy.
  void useZorNodes(const std::vector<std::string>& paths);

  std::vector<db::BalanceData> balances() const;
  std::vector<db::HistoryData> histories() const;

 private:
  zw::testing::TempDir dir_;
};

}  // namespace zw::net::testing
