#include "testnet/demo/demo_wallets.h"

#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "chain_client/crypto/ec_key_pair.h"
#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "database/db_config.h"
#include "network/config/service_documents.h"
#include "testnet/contract_deployer.h"
#include "testnet/demo/sample_pdf.h"

namespace zw::testnet {
namespace {

constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";
constexpr const char* kBitcoin = "020000000003";
// The main network's: a partner's coin transfer is signed with the chain id
// the wallet knows for its network, not with the gateway's materials, and
// the demo nodes take what the main network's nodes take.
constexpr int64_t kZorChainId = 1;
constexpr int64_t kZorForkId = 0;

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
          {"gas", "21000"},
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

struct DemoCoin {
  std::string currencyId;
  std::string symbol;
  std::string network;
  std::string contract;  // hex digits without "0x"; empty for a chain's coin
  std::string marketCapId;
};

// The demo coin list, in the order shown.
std::vector<DemoCoin> demoCoins(const DemoSeed& seeded) {
  std::vector<DemoCoin> coins = {
      {kZor, "ZOR", "ZOR", "", "zorvane"},
      {DemoData::kTokenCurrencyId, "ZUSD", "ZOR", std::string(DemoData::kTokenContract).substr(2), ""},
      {kEther, "ETH", "ETH", "", "ethereum"},
      {kBitcoin, "BTC", "BTC", "", "bitcoin"},
  };
  // Last: where a folder kept from before the token gets it too.
  if (!seeded.stableTokenContract.empty()) {
    coins.push_back({DemoData::kStableTokenCurrencyId, "TUSD", "ETH",
                     seeded.stableTokenContract.substr(2), ""});
  }
  return coins;
}

std::string hashOf(int wallet, int n) {
  char hash[67];
  std::snprintf(hash, sizeof hash, "0x%062x%02x", 0xde30 + wallet, n);
  return hash;
}

void servePdf(TestNetwork& network, const std::string& encodedPath, const std::string& body) {
  // Routes match the path as the server decodes it from the request line.
  network.route(
      "GET", httplib::detail::decode_url(encodedPath, false),
      [body](const RecordedRequest&) { return Reply::text(200, "application/pdf", body); });
}

// The maker's documents the settings open (the makerWeb and documents
// origins are this network's), so the tiles open a viewer on a page that
// says what it stands for rather than a download error.
void serveDocuments(TestNetwork& network) {
  for (const std::string& name : config::whitePaperDocumentNames()) {
    servePdf(network, "/whitepaper/" + name,
             samplePdf({"Sample white paper (" + name + ") - local test network",
                        "The real one is on the maker's web site."}));
  }
  servePdf(network, std::string(config::kUserGuidePath),
           samplePdf({"Sample user guide - local test network",
                      "The real one is on the maker's document host."}));
}

}  // namespace

const std::vector<DemoWallet>& DemoData::wallets() {
  static const std::vector<DemoWallet> list = {
      makeWallet("Demo wallet 1", 1, "1000000000000001", 1),
      makeWallet("Demo wallet 2", 2, "1000000000000002", 1),
  };
  return list;
}

DemoSeed DemoData::seed(LocalTestNetwork& network) {
  DemoSeed seeded;
  GanacheNode* ganache = network.ganache();
  if (ganache) {
    // Deployed first, by ganache's first account: the same address on
    // every start, so a wallet folder kept from an earlier run still finds it.
    ContractDeployer deployer(ganache->url(), ganache->accounts().front().address);
    seeded.stableTokenContract = deployer.deploy("TestToken", ContractDeployer::word("6"));
    for (size_t i = 0; i < wallets().size(); ++i) {
      // 250 and 500 of it, in its six decimals; mint(address,uint256).
      const chain::BigInt units = chain::BigInt(250000000) * chain::BigInt(i + 1);
      deployer.transact(seeded.stableTokenContract,
                        "0x40c10f19" + ContractDeployer::word(wallets()[i].ethAddress) +
                            ContractDeployer::word(chain::BigIntExtension::toHexString(units)));
    }
  }
  // Notices that stay on this machine: no picture to fetch, one shown as a
  // document, one opening the test network's own page. The service answers
  // in the language of the country the start-up request names.
  struct NoticeTexts {
    const char* welcomeTitle;
    const char* welcome;
    const char* aboutTitle;
    const char* about;
  };
  const auto noticesIn = [&network](const NoticeTexts& texts) {
    nlohmann::json reply = AppService::defaultInitReply();
    reply["pupup"] = nlohmann::json::array({{{"link_Path", nullptr},
                                             {"contents", texts.welcome},
                                             {"image_url", ""},
                                             {"create_dt", "2026-12-01 09:00:00"},
                                             {"title", texts.welcomeTitle},
                                             {"seq", "1"},
                                             {"link_Type", "HTML"}},
                                            {{"link_Path", network.network().url("/app/init")},
                                             {"contents", texts.about},
                                             {"image_url", ""},
                                             {"create_dt", "2026-12-01 09:00:00"},
                                             {"title", texts.aboutTitle},
                                             {"seq", "2"},
                                             {"link_Type", "WEB"}}});
    return reply;
  };
  // The notice list drops line breaks rather than turning them into new
  // lines, so the sentences keep their own space.
  network.appService().setInitReply(noticesIn(
      {"Welcome",
       "<p>This wallet runs on the <b>local test network</b>. <br>Coins here have no value.</p>",
       "About notices", "<p>Notices come from the start-up request.</p>"}));
  network.appService().setInitReplyFor(
      "kr", noticesIn({"환영합니다",
                       "<p>이 지갑은 <b>로컬 테스트 네트워크</b>에서 동작합니다. <br>이곳의 코인은 "
                       "가치가 없습니다.</p>",
                       "공지 안내", "<p>공지는 시작할 때 보내는 요청의 응답으로 옵니다.</p>"}));
  serveDocuments(network.network());
  nlohmann::json coinList = nlohmann::json::array();
  for (const DemoCoin& c : demoCoins(seeded)) {
    coinList.push_back(AppService::coin(c.currencyId, c.symbol, c.network, c.contract, c.marketCapId));
  }
  network.appService().setCoins(coinList);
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
      // The node checks what the wallet sends, signed over these materials,
      // and keeps the books: a send moves the balances and shows in the
      // explorer.
      zor->setSigner(w.zorAccount, w.pubHash);
      zor->setMaterials(w.zorAccount, {{"chainId", kZorChainId},
                                       {"forkId", kZorForkId},
                                       {"nodeId", LocalTestNetwork::nodeZorId(node)},
                                       {"nonce", "0x0"}});
      zor->verifyTransactions(kZorChainId, kZorForkId);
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
    network.bitcoinBalance().setBalance(w.btcAddress, 3150000 * n, 2);
    if (ganache) {
      // Listed by the explorer as ganache mined it.
      ContractDeployer funder(ganache->url(), ganache->accounts().front().address);
      funder.transact(w.ethAddress, "0x", wei(1500 * n + 250));
    } else {
      network.ethExplorer().addTransaction(
          w.ethAddress, ethTransfer(hashOf(n, 4), other.ethAddress, w.ethAddress,
                                    "1500000000000000000", 1709370000 + n, 19000000 + n));
    }
  }
  return seeded;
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

bool DemoData::storeWallets(const std::string& password, const DemoSeed& seeded) {
  auto services = db::serviceDb();
  const bool fresh = services->allKeystoreList().get().empty();
  if (fresh) {
    int64_t priority = 0;
    for (const DemoWallet& wallet : wallets()) {
      const keystore::Keystore keystore = keystoreOf(wallet, password);
      services->keystore().insertOrUpdate(
          db::KeystoreData(wallet.pubHash, priority++, keystore.toJson().dump()));
    }
  }
  int64_t order = 0;
  for (const DemoCoin& c : demoCoins(seeded)) {
    const int64_t position = order++;
    // A kept folder keeps its coins as the person left them.
    if (!fresh && services->findCoinInfo(c.currencyId).getSingleOrNull()) continue;
    data::CoinServiceInfo info;
    info.currencyId = c.currencyId;
    info.contract = c.contract;
    info.dappSymbol = c.symbol;
    info.dappType = c.network;
    services->coinInfo().insertOrUpdate(db::CoinInfoData(
        c.currencyId, c.symbol, c.network,
        c.contract.empty() ? std::optional<std::string>() : c.contract, position,
        info.toJson().dump()));
  }
  return fresh;
}

int64_t DemoData::forgetEarlierHistories() { return db::personalizeDb()->history().deleteAll(); }

}  // namespace zw::testnet
