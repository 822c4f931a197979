#include "testnet/demo/demo_wallets.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <tuple>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "database/db_config.h"
#include "testnet/contract_deployer.h"

namespace zw::testnet {
namespace {

constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";
constexpr const char* kBitcoin = "020000000003";

DemoWallet makeWallet(const std::string& name, uint8_t seed, const std::string& citizenId,
                      int64_t account) {
  chain::Bytes key(32, 0);
  key[0] = 0xde;
  key[1] = 0x30;
  key[31] = seed;
  DemoWallet wallet;
  wallet.name = name;
  wallet.privateKey = key;
  wallet.zorId = keystore::ZorId{citizenId, account};
  wallet.pubHash = chain::hex::encode(chain::ECKeyPair(key).pubKeyHash());
  wallet.zorAccount = wallet.zorId.getZorId();
  wallet.ethAddress = "0x" + keystore::Ethereum::fromPrivateKey(key).address;
  wallet.btcAddress = keystore::Bitcoin::fromPrivateKey(key).getMainNet();
  return wallet;
}

// Whole coins as a "0x" quantity of 18 decimals.
std::string wei(uint64_t milli) {
  chain::BigInt value = chain::BigInt(milli) * chain::BigInt("1000000000000000");
  std::string digits;
  while (value > 0) {
    const int nibble = static_cast<int>(value % 16);
    digits.insert(digits.begin(), "0123456789abcdef"[nibble]);
    value /= 16;
  }
  return "0x" + (digits.empty() ? std::string("0") : digits);
}

nlohmann::json zorTransfer(const std::string& hash, const std::string& from, const std::string& to,
                           const std::string& value, const std::string& when, int block) {
  return {{"blockNumber", std::to_string(block)},
          {"blockHash", "0xb" + std::to_string(block)},
          {"transactionIndex", 0},
          {"hash", hash},
          {"from", from},
          {"to", to},
          {"value", value},
          {"gasUsed", "21000"},
          {"gasPrice", "1000000000"},
          {"input", "0x"},
          {"status", 1},
          {"type", "ORIGINAL"},
          {"timestamp", when}};
}

nlohmann::json ethTransfer(const std::string& hash, const std::string& from, const std::string& to,
                           const std::string& value, int64_t when, int block) {
  return {{"blockNumber", std::to_string(block)},
          {"timeStamp", std::to_string(when)},
          {"hash", hash},
          {"from", from},
          {"to", to},
          {"value", value},
          {"gas", "21000"},
          {"gasPrice", "20000000000"},
          {"gasUsed", "21000"},
          {"isError", "0"},
          {"txreceipt_status", "1"},
          {"input", "0x"},
          {"nonce", "0"},
          {"confirmations", "12"}};
}

std::string hashOf(int wallet, int n) {
  char hash[67];
  std::snprintf(hash, sizeof hash, "0x%062x%02x", 0xde30 + wallet, n);
  return hash;
}

}  // namespace

const std::vector<DemoWallet>& DemoData::wallets() {
  static const std::vector<DemoWallet> list = {
      makeWallet("Demo wallet 1", 1, "1000000000000001", 1),
      makeWallet("Demo wallet 2", 2, "1000000000000002", 1),
  };
  return list;
}

void DemoData::seed(LocalTestNetwork& network) {
  // Notices that stay on this machine: no picture to fetch, one shown as a
  // document, one opening the test network's own page.
  nlohmann::json notices = AppService::defaultInitReply();
  notices["pupup"] = nlohmann::json::array(
      {{{"link_Path", nullptr},
        {"contents",
         // The notice list drops line breaks rather than turning them into new
         // lines, so the sentences keep their own space.
         "<p>This wallet runs on the <b>local test network</b>. <br>Coins here have no "
         "value.</p>"},
        {"image_url", ""},
        {"create_dt", "2026-12-01 09:00:00"},
        {"title", "Welcome"},
        {"seq", "1"},
        {"link_Type", "HTML"}},
       {{"link_Path", network.network().url("/app/init")},
        {"contents", "<p>Notices come from the start-up request.</p>"},
        {"image_url", ""},
        {"create_dt", "2026-12-01 09:00:00"},
        {"title", "About notices"},
        {"seq", "2"},
        {"link_Type", "WEB"}}});
  network.appService().setInitReply(notices);
  network.appService().setCoins(nlohmann::json::array({
      AppService::coin(kZor, "ZOR", "ZOR", "", "zorvane"),
      AppService::coin(kTokenCurrencyId, "ZUSD", "ZOR", std::string(kTokenContract).substr(2), ""),
      AppService::coin(kEther, "ETH", "ETH", "", "ethereum"),
      AppService::coin(kBitcoin, "BTC", "BTC", "", "bitcoin"),
  }));
  for (const char* currency : {"USD", "KRW"}) {
    const double rate = std::string(currency) == "KRW" ? 1300.0 : 1.0;
    network.marketData().setPrice("zorvane", "zor", currency, 0.42 * rate);
    network.marketData().setPrice("ethereum", "eth", currency, 2250.0 * rate);
    network.marketData().setPrice("bitcoin", "btc", currency, 43000.0 * rate);
  }

  const auto& list = wallets();
  for (size_t i = 0; i < list.size(); ++i) {
    const DemoWallet& w = list[i];
    const DemoWallet& other = list[(i + 1) % list.size()];
    const int n = static_cast<int>(i) + 1;
    for (int node = 1; node <= 16; ++node) {
      ZorNode* zor = nullptr;
      try {
        zor = &network.node(node);
      } catch (const std::out_of_range&) {
        break;
      }
      zor->setDeposit(
          w.zorAccount,
          {{"account", w.zorAccount}, {"balance", wei(1250500 * n)}, {"deposit", "0x0"}});
      zor->setBalance(w.zorAccount, wei(1250500 * n));
      zor->setContract(kTokenContract, {{"cpoint", "0x1"},
                                        {"total", wei(1000000000)},
                                        {"creator", w.zorAccount},
                                        {"name", "Zorvane USD"},
                                        {"owner", w.zorAccount},
                                        {"state", "active"},
                                        {"stateCode", "0x1"},
                                        {"symbol", "ZUSD"},
                                        {"type", "ztk20"},
                                        {"lock", "0x0"}});
      zor->setContractAccount(kTokenContract, w.zorAccount,
                              {{"balance", wei(300000 * n)},
                               {"index", nlohmann::json::array()},
                               {"lockBalance", "0x0"},
                               {"state", "normal"},
                               {"stateCode", "0x1"}});
    }
    // Newest last: the explorers keep the newest first.
    network.explorer().addTransaction(
        w.zorAccount, zorTransfer(hashOf(n, 1), other.zorAccount, w.zorAccount, "500",
                                  "2024-03-02T09:15:00", 1200 + n));
    network.explorer().addTransaction(
        w.zorAccount, zorTransfer(hashOf(n, 2), w.zorAccount, other.zorAccount, "12.5",
                                  "2024-03-05T18:40:00", 1300 + n));
    // A token transfer: the contract call, and the explorer's entry for it.
    const chain::Ztk20Transfer call(w.zorAccount, chain::BigInt("300000000000000000000"));
    nlohmann::json tokenTx = zorTransfer(hashOf(n, 3), other.zorAccount, kTokenContract, "0",
                                         "2024-03-04T11:00:00", 1250 + n);
    tokenTx["input"] = "0x" + chain::hex::encode(chain::Ztk20Struct(call).encodeParameters());
    tokenTx["type"] = "ZTK";
    network.explorer().putTransaction(hashOf(n, 3), tokenTx);
    network.explorer().addTransfer(kTokenContract, w.zorAccount,
                                   {{"ztkType", "ZTK20"},
                                    {"txHash", hashOf(n, 3)},
                                    {"contract", kTokenContract},
                                    {"from", other.zorAccount},
                                    {"to", w.zorAccount},
                                    {"status", 1},
                                    {"amount", "300"}});
    network.ethExplorer().addTransaction(
        w.ethAddress, ethTransfer(hashOf(n, 4), other.ethAddress, w.ethAddress,
                                  "1500000000000000000", 1709370000 + n, 19000000 + n));
    network.bitcoinBalance().setBalance(w.btcAddress, 3150000 * n, 2);
    if (GanacheNode* ganache = network.ganache()) {
      ContractDeployer funder(ganache->url(), ganache->accounts().front().address);
      funder.transact(w.ethAddress, "0x", wei(1500 * n + 250));
    }
  }
}

keystore::Keystore DemoData::keystoreOf(const DemoWallet& wallet, const std::string& password) {
  keystore::Keystore keystore;
  keystore.crypto = keystore::Crypto::newInstance();
  chain::Bytes derived = keystore.crypto.asyncDeriveKey(password).get();
  keystore.crypto.encryptPrivateKey(derived, wallet.privateKey);
  secureWipe(derived);
  keystore.pubHash = wallet.pubHash;
  keystore.ethereum = keystore::Ethereum::fromPrivateKey(wallet.privateKey);
  keystore.address = keystore.ethereum->address;
  keystore.bitcoin = keystore::Bitcoin::fromPrivateKey(wallet.privateKey);
  keystore.zorId = wallet.zorId;
  keystore.id = wallet.pubHash.substr(0, 8);
  keystore.name = wallet.name;
  keystore.role = "user";
  keystore.state = "active";
  keystore.createdAt = 1709251200000;
  keystore.version = 1;
  return keystore;
}

bool DemoData::storeWallets(const std::string& password) {
  auto services = db::serviceDb();
  if (!services->allKeystoreList().get().empty()) return false;
  int64_t priority = 0;
  for (const DemoWallet& wallet : wallets()) {
    const keystore::Keystore keystore = keystoreOf(wallet, password);
    services->keystore().insertOrUpdate(
        db::KeystoreData(wallet.pubHash, priority++, keystore.toJson().dump()));
  }
  int64_t order = 0;
  for (const auto& [currency, symbol, network, contract] :
       {std::tuple<std::string, std::string, std::string, std::string>{kZor, "ZOR", "ZOR", ""},
        {kTokenCurrencyId, "ZUSD", "ZOR", std::string(kTokenContract).substr(2)},
        {kEther, "ETH", "ETH", ""},
        {kBitcoin, "BTC", "BTC", ""}}) {
    data::CoinServiceInfo info;
    info.currencyId = currency;
    info.contract = contract;
    info.dappSymbol = symbol;
    info.dappType = network;
    services->coinInfo().insertOrUpdate(db::CoinInfoData(
        currency, symbol, network, contract.empty() ? std::optional<std::string>() : contract,
        order++, info.toJson().dump()));
  }
  return true;
}

}  // namespace zw::testnet
