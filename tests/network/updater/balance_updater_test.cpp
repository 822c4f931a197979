// The balance updater against the local test network: a zorvane node, the
// Bitcoin balance service, and an Ethereum node proxy in front of ganache on
// which the suite deploys two ERC-20 test tokens and a receipt contract.
#include "network/updater/balance_updater.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chain_client/eth/abi/address.h"
#include "chain_client/eth/abi/erc_function.h"
#include "chain_client/eth/abi/erc_function_coder.h"
#include "chain_client/eth/abi/utf8_string.h"
#include "database/batch.h"
#include "keystore/keystore.h"
#include "keystore/keystore_error.h"
#include "chain_client/utils/whole_coins.h"
#include "testnet/contract_deployer.h"
#include "testnet/hostile_input.h"
#include "updater_test_bed.h"

namespace zw::net {
namespace {

using testing::coinRow;
using testing::kBitcoin;
using testing::kEther;
using testing::kToken;
using testing::kZor;
using testing::kZtk;
using testing::makeWallet;
using testing::TestWallet;
using testing::UpdaterTestBed;
using testnet::ContractDeployer;
using testnet::RpcOverride;

// The coin list holds a contract as 40 hex digits without "0x"; the node's setup in SetUp puts the
// prefix on, so both sides must start from this one text.
constexpr const char* kZtkContract = "000000000000000000000000000000000000c0de";

// Function selectors of the calls the updater makes.
constexpr const char* kDecimalsSelector = "0x313ce567";
// A call to this selector carries the owner's address after it, so the tests look for it as a
// prefix of the call data. The decimals call has no arguments, and its data is the selector alone.
constexpr const char* kBalanceOfSelector = "0x70a08231";
constexpr const char* kReceiptAccountOfSelector = "0x120cb15c";

// The cast to unsigned char comes first because std::tolower is undefined for a negative value
// other than EOF, which a plain char can hold.
std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The first parameter of eth_call is the call object. A request without "data" gives an empty
// string, which matches no selector, so a predicate built on this turns such a request down
// instead of throwing on a server thread.
std::string callData(const nlohmann::json& request) {
  return request["params"][0].value("data", std::string());
}
std::string callTo(const nlohmann::json& request) {
  return request["params"][0].value("to", std::string());
}

// The chain, its contracts and the three wallets are built once and shared by the whole suite, as
// deploying is slow work to repeat. The test bed, with its databases, fake services and context,
// is new for each test. A test may therefore change the bed freely but must leave the contracts'
// state as it found it.
class BalanceUpdaterTest : public ::testing::Test {
 protected:
  // An exception here is turned into text in startError_. If the node itself can't start, ganache_
  // stays null and SetUp fails each test with that text.
  static void SetUpTestSuite() {
    try {
      ganache_ = std::make_unique<testnet::GanacheNode>();
      const ContractDeployer deployer(ganache_->url(), ganache_->accounts().at(0).address);
      // The constructor argument is a hex word: "12" is 0x12, so this token has 18 decimals, not
      // 12.
      token18_ = deployer.deploy("TestToken", ContractDeployer::word("12"));
      token0_ = deployer.deploy("TestToken", ContractDeployer::word("0"));
      token6_ = deployer.deploy("TestToken", ContractDeployer::word("6"));
      receipt_ = deployer.deploy("ReceiptAccount");

      // Wallets with the same first number have the same pubHash whatever the second number is; a
      // later test relies on this to match its own rows against w1_ and w2_.
      w1_ = makeWallet(1, 0);
      w2_ = makeWallet(2, 1);
      // Wallet 3 gets no ether, no tokens and no receipt, so a balance of 0 for it is a real
      // answer and not a failed one.
      w3_ = makeWallet(3, 2);
      // Ether: 1.5 to wallet 1, 0.25 to wallet 2.
      deployer.transact(w1_.ethAddress, "0x", "0x14d1120d7b160000");
      // Values are in wei: 0x3782dace9d90000 is 0.25 * 10^18.
      deployer.transact(w2_.ethAddress, "0x", "0x3782dace9d90000");
      const auto mint = [&](const std::string& token, const TestWallet& w,
                            const std::string& amountHex) {
        // The data is the selector of mint(address,uint256) followed by its two argument words,
        // the recipient and then the amount, both written in hex.
        deployer.transact(token, "0x40c10f19" + ContractDeployer::word(w.ethAddress) +
                                     ContractDeployer::word(amountHex));
      };
      mint(token18_, w1_, "22b1c8c1227a0000");  // 2.5 * 10^18
      mint(token18_, w2_, "de0b6b3a7640000");   // 1 * 10^18
      // With 0 decimals, 7 units are stored as 7.0. That differs from the 5 in wallet 1's receipt,
      // so a test can tell which contract answered.
      mint(token0_, w1_, "7");
      mint(token6_, w1_, "2625a0");  // 2.5 * 10^6
      // The three amounts differ from one another so that a mixed-up field shows. The charge is
      // below the unlocked amount, which makes the stored lock negative.
      setReceipt(deployer, w1_,
                 R"({"availableBalance":"5","chargeAmount":"3","unlockAmount":"4"})");
      setReceipt(
          deployer, w2_,
          R"({"availableBalance":"1250000","chargeAmount":"2300000","unlockAmount":"2100000"})");
    } catch (const std::exception& e) {
      startError_ = e.what();
    }
  }
  // The node is let go when the suite ends, not during static destruction, where the order
  // relative to other globals is hard to rely on.
  static void TearDownTestSuite() { ganache_.reset(); }

  // Stores the receipt JSON for one wallet in the receipt contract. The call is encoded with the
  // program's own ABI coder, because a string argument is dynamic and needs an offset and a length
  // as well as its bytes.
  static void setReceipt(const ContractDeployer& deployer, const TestWallet& w,
                         const std::string& text) {
    const chain::eth::ErcFunction setter("setReceipt",
                                         {std::make_shared<chain::eth::Address>(w.ethAddress),
                                          std::make_shared<chain::eth::Utf8String>(text)},
                                         {});
    deployer.transact(receipt_,
                      "0x" + chain::hex::encode(chain::eth::ErcFunctionCoder::encode(setter)));
  }

  // Gives the test a fresh bed with known answers: wallet 1 has something in each coin, wallet 2
  // lacks the chain token and Bitcoin, and wallet 3 is left unset. The expected numbers in the
  // tests come from here and from SetUpTestSuite.
  void SetUp() override {
    ASSERT_NE(ganache_, nullptr) << startError_;
    // The bed gets a plain pointer; the suite keeps ownership of the node, which outlives each
    // bed.
    bed_ = std::make_unique<UpdaterTestBed>(ganache_.get());
    bed_->context->receiptAccountContract = receipt_;
    // The receipt token is the 6-decimal one by default. Tests that use the 18-decimal token are
    // therefore not redirected to the receipt contract and get their balance from balanceOf.
    bed_->context->receiptTokenContract = ContractDeployer::checksumAddress(token6_);

    // The deposit shows up as the row's chargeBalance, and the balance as its balance: 1.0 and 0.5
    // for wallet 1.
    bed_->zor.setDeposit(w1_.zorId, {{"account", w1_.zorId},
                                     {"balance", "0xde0b6b3a7640000"},    // 1
                                     {"deposit", "0x6f05b59d3b20000"}});  // 0.5
    bed_->zor.setDeposit(w2_.zorId, {{"account", w2_.zorId},
                                     {"balance", "0x1bc16d674ec80000"},  // 2
                                     {"deposit", "0x0"}});
    bed_->zor.setContract("0x" + std::string(kZtkContract),
                          {{"name", "Test token"}, {"symbol", "TTK"}});
    // Only wallet 1 gets an account in the token contract. Wallet 2 has none, and the first test
    // expects that to be stored as a balance of 0, not treated as a failure.
    bed_->zor.setContractAccount("0x" + std::string(kZtkContract), w1_.zorId,
                                 {{"balance", "0x14d1120d7b160000"},  // 1.5
                                  {"index", nlohmann::json::array()},
                                  {"lockBalance", "0x6f05b59d3b20000"},  // 0.5
                                  {"state", nullptr},
                                  {"stateCode", "0x0"}});
    // The amount is in satoshis, 10^8 to a coin. Wallet 2 is given none here, which the tests read
    // as 0.
    bed_->bitcoin.setBalance(w1_.btcAddress, 150000000);  // 1.5
  }

  // A new test bed for the next case of a table; the old one goes first.
  void fresh() {
    // Without this reset, the assignment in SetUp would build the new bed while the old one was
    // still alive. Stored rows, overrides and context changes go with the old bed; the contracts
    // on the chain stay.
    bed_.reset();
    SetUp();
  }

  // Calls runBalanceUpdate directly on the test's thread, so the joining of equal calls done by
  // BalanceUpdater plays no part, and an exception that ends the run reaches the test.
  BalanceMap run(const std::vector<TestWallet>& wallets,
                 const std::vector<db::CoinInfoData>& coins) {
    std::vector<db::KeystoreData> rows;
    for (const auto& w : wallets) rows.push_back(w.row);
    return runBalanceUpdate(*bed_->context, rows, coins);
  }

  // Reads the database under the same keys BalanceMap uses, so stored rows can be compared with
  // delivered ones. The result is sorted by key, so it says nothing about the order in which rows
  // were delivered.
  std::map<std::string, db::BalanceData> storedByKey() const {
    std::map<std::string, db::BalanceData> out;
    for (const auto& row : bed_->balances())
      out.emplace(BalanceMap::keyOf(row.currencyId, row.pubHash), row);
    return out;
  }

  // Puts a row in place whose body marks it as old. A test can then tell an untouched row from one
  // that was written again, even if the number were the same. As it replaces an existing row,
  // loops that keep one bed call it again to reset the marker.
  void storeOld(const TestWallet& w, const std::string& currencyId, double amount) {
    bed_->personalizeDb->balance().insertOrUpdate(
        db::BalanceData(w.pubHash, currencyId, amount, 0.0, 0.0, 0.0, "{\"old\":true}"));
  }

  static std::unique_ptr<testnet::GanacheNode> ganache_;
  static std::string startError_;
  static std::string token18_, token0_, token6_, receipt_;
  static TestWallet w1_, w2_, w3_;
  // Holds the per-test state. It isn't static, as googletest makes a new fixture object for each
  // test.
  std::unique_ptr<UpdaterTestBed> bed_;
};

// Static data members that are not inline need a definition outside the class, or the tests would
// not link.
std::unique_ptr<testnet::GanacheNode> BalanceUpdaterTest::ganache_;
std::string BalanceUpdaterTest::startError_;
std::string BalanceUpdaterTest::token18_, BalanceUpdaterTest::token0_, BalanceUpdaterTest::token6_,
    BalanceUpdaterTest::receipt_;
TestWallet BalanceUpdaterTest::w1_, BalanceUpdaterTest::w2_, BalanceUpdaterTest::w3_;

// One row as a test expects it. There is no field for the unconfirmed balance because expectMap
// requires it to be 0 in each row.
struct Expected {
  std::string key;
  double balance;
  double lock;
  double charge;
};

// Compares size, order, keys and amounts, so a run that delivers the right rows in another order
// fails too.
void expectMap(const BalanceMap& map, const std::vector<Expected>& expected) {
  // A fatal check, since the loop below indexes the entries by the expected count. It returns from
  // this helper only; the calling test goes on.
  ASSERT_EQ(map.size(), expected.size()) << map.toJson().dump(1);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].key);
    const auto& [key, row] = map.entries()[i];
    EXPECT_EQ(key, expected[i].key);
    // The comparison is exact on purpose: a scaling that leaves 0.19999999999999973 where the
    // units say 0.2 must fail, and a tolerance would hide it.
    EXPECT_EQ(row.balance, expected[i].balance);
    EXPECT_EQ(row.unconfirmedBalance, 0.0);
    EXPECT_EQ(row.lockBalance, expected[i].lock);
    EXPECT_EQ(row.chargeBalance, expected[i].charge);
  }
}

// Two wallets in five coins give ten rows, grouped by coin and then by wallet within the coin,
// however the replies arrive. Each row is then compared with the database, body included.
TEST_F(BalanceUpdaterTest, EveryFamilyInCoinThenWalletOrderAndStoredAsDelivered) {
  db::CoinInfoData ztk = coinRow(kZtk, "TTK", kZtkContract);
  // The coin list's own decimals play no part for a chain token.
  auto body = nlohmann::ordered_json::parse(ztk.body);
  // If these 6 decimals were used, wallet 1's 1.5 * 10^18 units would come out as 1.5 * 10^12
  // instead of 1.5.
  body["decimals"] = "6";
  ztk.body = body.dump();
  // Deployed addresses start with "0x", which the coin list leaves out, hence the substr(2).
  const std::vector<db::CoinInfoData> coins = {coinRow(kZor, "ZOR"), ztk, coinRow(kEther, "ETH"),
                                               coinRow(kToken, "T18", token18_.substr(2)),
                                               coinRow(kBitcoin, "BTC")};
  // Wallet 3 is left out, so the Bitcoin and deposit answers rest on the values from SetUp.
  const BalanceMap map = run({w1_, w2_}, coins);

  const auto key = [](const char* coin, const TestWallet& w) {
    return BalanceMap::keyOf(coin, w.pubHash);
  };
  expectMap(map, {
                     {key(kZor, w1_), 1.0, 0.0, 0.5},
                     {key(kZor, w2_), 2.0, 0.0, 0.0},
                     {key(kZtk, w1_), 1.5, 0.5, 0.0},
                     {key(kZtk, w2_), 0.0, 0.0, 0.0},
                     {key(kEther, w1_), 1.5, 0.0, 0.0},
                     {key(kEther, w2_), 0.25, 0.0, 0.0},
                     // no receipt function on the token: balanceOf, lock and charge 0
                     {key(kToken, w1_), 2.5, 0.0, 0.0},
                     {key(kToken, w2_), 1.0, 0.0, 0.0},
                     {key(kBitcoin, w1_), 1.5, 0.0, 0.0},
                     {key(kBitcoin, w2_), 0.0, 0.0, 0.0},
                 });

  const auto stored = storedByKey();
  // A fatal size check in front of the loop: together with the lookup of each delivered key, it
  // shows that no extra row was stored.
  ASSERT_EQ(stored.size(), map.size());
  for (const auto& [k, row] : map.entries()) EXPECT_EQ(stored.at(k), row) << k;

  // Bodies: the JSON-RPC reply for chain coins, the address's entry for Bitcoin.
  const auto zorBody = nlohmann::json::parse(map.find(key(kZor, w1_))->body);
  // The body keeps the node's own hex text; only the row's amounts are scaled.
  EXPECT_EQ(zorBody["result"]["balance"], "0xde0b6b3a7640000");
  EXPECT_TRUE(zorBody.contains("jsonrpc") && zorBody.contains("id") && zorBody["error"].is_null());
  const auto btcBody = nlohmann::json::parse(map.find(key(kBitcoin, w1_))->body);
  // Here too the body keeps the smallest unit: 150000000 in the body, 1.5 in the row.
  EXPECT_EQ(btcBody["final_balance"], 150000000);
  EXPECT_TRUE(btcBody.contains("_provider"));
  const auto tokenBody = nlohmann::json::parse(map.find(key(kToken, w1_))->body);
  // The ABI returns a number as a full 32-byte word, so the 2.5 * 10^18 units are compared in
  // padded form.
  EXPECT_EQ(tokenBody["result"], "0x" + ContractDeployer::word("22b1c8c1227a0000"));
}

// An identifier that belongs to no coin family must be skipped quietly: no exception, no row and
// no request.
TEST_F(BalanceUpdaterTest, CurrencyIdentifierPicksTheFamilyOrNothing) {
  struct Case {
    const char* currencyId;
    bool queried;
  };
  // The cases vary the "0x" and the digits after it. The first has the prefix and zeros after it
  // and is asked as ZOR; putting 03 behind the same prefix, or leaving the prefix out, gives
  // nothing.
  const Case cases[] = {{"0x000000000001", true},
                        {"030000000001", false},
                        {"ab0000000001", false},
                        {"0x030000000001", false},
                        {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currencyId);
    // The bed is shared by the cases, so the request log must be emptied or an earlier case's
    // request would count against a skipped coin.
    bed_->network.clearRequests();
    const BalanceMap map = run({w1_}, {coinRow(c.currencyId, "X")});
    if (c.queried) {
      ASSERT_EQ(map.size(), 1u);
      EXPECT_EQ(map.entries()[0].second.balance, 1.0);  // asked as ZOR of the chain
      EXPECT_EQ(bed_->zor.calls("zor_getDeposit").size(), 1u);
    } else {
      EXPECT_TRUE(map.empty());
      EXPECT_TRUE(bed_->network.requests().empty()) << "a skipped coin made a request";
    }
    // The node fake keeps its own call log apart from the network's request log; both have to be
    // cleared for the counts of the next case.
    bed_->zor.clearCalls();
  }
}

// The receipt contract is used when the coin's contract, with "0x" in front, is the same text as
// the configured receipt token. Letter case counts. Any other token is asked for its receipt at
// its own address, and then through balanceOf.
TEST_F(BalanceUpdaterTest, ReceiptContractAnswersOnlyForTheExactTokenText) {
  struct Case {
    const char* name;
    std::string receiptToken;  // configured, checksum form
    std::string coinContract;  // as the coin list gives it, without "0x"
    const TestWallet* wallet;
    double balance, lock, charge;
    // Whether the receipt call is expected at the receipt contract. It also decides how many calls
    // the pair makes.
    bool redirected;
  };
  const std::string token0Checksum = ContractDeployer::checksumAddress(token0_);
  // The case where only the letter case differs needs two different spellings of the address. If
  // the checksum form had no capitals, that case would be redirected and would test nothing.
  ASSERT_NE(token0Checksum, token0_) << "checksum form has no capital letter";
  const std::string token6Checksum = ContractDeployer::checksumAddress(token6_);
  const Case cases[] = {
      // d = 0: 5, 3 and 4 store balance 5, charge 3 and lock 3 - 4 = -1
      {"receipt, no decimals", token0Checksum, token0Checksum.substr(2), &w1_, 5.0, -1.0, 3.0,
       true},
      // the same token in lower case is another text: its own contract, balanceOf
      {"case differs", token0Checksum, token0_.substr(2), &w1_, 7.0, 0.0, 0.0, false},
      // d = 6: 2.3 - 2.1 locked is 0.2, as the units say (not 0.19999999999999973)
      {"receipt, 6 decimals", token6Checksum, token6Checksum.substr(2), &w2_, 1.25, 0.2, 2.3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bed is kept between cases; only the configured token and the call log change.
    bed_->context->receiptTokenContract = c.receiptToken;
    bed_->eth->clearCalls();
    const BalanceMap map = run({*c.wallet}, {coinRow(kToken, "TKN", c.coinContract)});
    expectMap(map, {{BalanceMap::keyOf(kToken, c.wallet->pubHash), c.balance, c.lock, c.charge}});

    // The decimals and the receipt go out together, in either order; the
    // balance only after the receipt gave none.
    const auto calls = bed_->eth->calls("eth_call");
    // A redirected pair makes two calls, decimals and receipt. The others make three, because the
    // token's own contract has no receipt function and balanceOf has to follow.
    ASSERT_EQ(calls.size(), c.redirected ? 2u : 3u);
    // Gives the position of the first call with this selector, or calls.size() if there is none.
    // Callers must check the result against the size before they index with it.
    const auto indexOf = [&](const char* selector) {
      const auto found = std::find_if(calls.begin(), calls.end(), [&](const nlohmann::json& call) {
        // rfind with position 0 can match at the start only, which makes it a prefix test.
        return callData(call).rfind(selector, 0) == 0;
      });
      return static_cast<std::size_t>(found - calls.begin());
    };
    const std::size_t decimals = indexOf(kDecimalsSelector);
    const std::size_t receipt = indexOf(kReceiptAccountOfSelector);
    ASSERT_LT(decimals, calls.size());
    ASSERT_LT(receipt, calls.size());
    // Compared in lower case, since the spelling of the address doesn't matter for the decimals
    // call. The checks on the receipt and balance calls below are on the exact text.
    EXPECT_EQ(lower(callTo(calls[decimals])),
              lower(c.coinContract.size() == 40 ? "0x" + c.coinContract : c.coinContract));
    EXPECT_EQ(callTo(calls[receipt]), c.redirected ? receipt_ : "0x" + c.coinContract);
    if (!c.redirected) {
      const std::size_t balance = indexOf(kBalanceOfSelector);
      ASSERT_LT(balance, calls.size());
      // The log is in order of arrival, so a greater index means the balance was asked after the
      // receipt.
      EXPECT_GT(balance, receipt);
      EXPECT_EQ(callTo(calls[balance]), "0x" + c.coinContract);
    }
  }
}

// A token pair's receipt call needs no decimals to be asked, only to be
// read: the node holds the decimals reply until the receipt call has come
// in, which a pair that waits for its decimals first never sends. Decimals
// that fail still end the pair, whatever its receipt answered.
TEST_F(BalanceUpdaterTest, AReceiptIsAskedWithoutWaitingForTheDecimals) {
  struct Case {
    const char* name;
    bool decimalsFail;
  };
  const Case cases[] = {{"decimals answer", false}, {"decimals fail", true}};
  const std::string token = ContractDeployer::checksumAddress(token6_);
  const std::string key = BalanceMap::keyOf(kToken, w2_.pubHash);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new bed brings back the default receipt token and removes the override of the case before.
    fresh();
    storeOld(w2_, kToken, 42.0);
    // Shared by the handler and this loop through shared pointers, so the state stays valid for as
    // long as the proxy holds the handler, which is longer than one pass of the loop.
    auto seen = std::make_shared<std::pair<std::mutex, std::condition_variable>>();
    // A plain bool is enough here because it is read and written under the mutex. The next flag is
    // read by the test without the lock and is atomic for that reason.
    auto receiptAsked = std::make_shared<bool>(false);
    auto receiptWhileHeld = std::make_shared<std::atomic<bool>>(false);
    const bool fail = c.decimalsFail;
    // The handler needs the proxy to forward requests. A reference is enough, as the proxy holds
    // the handler and the bed holds the proxy.
    const testnet::EthNodeProxy& eth = *bed_->eth;
    bed_->eth->override("eth_call",
                        RpcOverride{[seen, receiptAsked, receiptWhileHeld, fail,
                                     &eth](const nlohmann::json& request) {
                          const std::string data = callData(request);
                          if (data.rfind(kReceiptAccountOfSelector, 0) == 0) {
                            // The flag is set under the lock so that the waiting thread can't
                            // check it, find it false and go to sleep just after the notification.
                            std::lock_guard lock(seen->first);
                            *receiptAsked = true;
                            seen->second.notify_all();
                          } else if (data == kDecimalsSelector) {
                            // wait_for gives up the mutex while it waits, which lets the receipt's
                            // thread in. After 5 seconds without a receipt it returns false, so a
                            // run that waits for the decimals fails the check below instead of
                            // hanging.
                            std::unique_lock lock(seen->first);
                            *receiptWhileHeld = seen->second.wait_for(
                                lock, std::chrono::seconds(5), [&] { return *receiptAsked; });
                            // The failure is sent after the hold, so in this case too the receipt
                            // is asked before the decimals are known to be lost.
                            if (fail) {
                              return RpcOverride::error(-32000, "boom").answer(request);
                            }
                          }
                          // Whatever was not failed above goes on to the real contracts, so the
                          // expected amounts come from what SetUpTestSuite stored there.
                          return testnet::Fault{testnet::Fault::Kind::Answer,
                                                testnet::Reply::json(eth.forward(request))};
                        }},
                        testnet::TestNetwork::kAlways);

    // The token keeps its checksum spelling, which matches the configured receipt token, so the
    // pair is redirected.
    const BalanceMap map = run({w2_}, {coinRow(kToken, "T6", token.substr(2))});

    EXPECT_TRUE(receiptWhileHeld->load()) << "the receipt waited for the decimals";
    if (c.decimalsFail) {
      EXPECT_TRUE(map.empty()) << map.toJson().dump(1);
      EXPECT_EQ(storedByKey().at(key).body, "{\"old\":true}");
    } else {
      // With 6 decimals, 1250000 becomes 1.25, 2300000 becomes 2.3, and the lock is 2300000 -
      // 2100000 = 200000, or 0.2.
      expectMap(map, {{key, 1.25, 0.2, 2.3}});
    }
    for (const auto& call : bed_->eth->calls("eth_call")) {
      // Ten characters are "0x" and the eight digits of the selector. This holds for the failing
      // case as well: a lost decimals reply must not send the pair on to balanceOf.
      EXPECT_NE(callData(call).substr(0, 10), kBalanceOfSelector) << "the receipt answered";
    }
  }
}

// A token's decimals are the same whoever asks: one call per refresh serves
// every wallet of the token, one pair at a time or all at once. A reply that
// gives no decimals serves no one else: the other wallets ask for
// themselves, so a lost reply fails one wallet and a node that never
// answers fails them all, as if each wallet were refreshed alone.
TEST_F(BalanceUpdaterTest, ATokensDecimalsAreAskedOncePerRunForAllItsWallets) {
  // FirstLost fails the first decimals call and lets later ones through; NeverAnswer replies to
  // them all with an error.
  enum class Decimals { Answer, FirstLost, NeverAnswer };
  struct Case {
    const char* name;
    std::size_t concurrency;
    Decimals decimals;
    std::size_t calls;
    std::size_t updated;
  };
  // Taken from a default context, so the "all at once" cases follow the program's own setting if
  // it changes.
  const std::size_t all = UpdaterContext{}.balanceConcurrency;
  // When the first reply is lost, the count is 3, not 2: one failed call for one wallet, then one
  // call each for the other two. After a failure the wallets stop sharing, even if the second call
  // succeeds. With an error each time there are again 3 calls, and no wallet is updated.
  const Case cases[] = {
      {"all at once", all, Decimals::Answer, 1, 3},
      {"one at a time", 1, Decimals::Answer, 1, 3},
      {"all at once, the first reply lost", all, Decimals::FirstLost, 3, 2},
      {"one at a time, the first reply lost", 1, Decimals::FirstLost, 3, 2},
      {"all at once, never answered", all, Decimals::NeverAnswer, 3, 0},
      {"one at a time, never answered", 1, Decimals::NeverAnswer, 3, 0},
  };
  const std::vector<TestWallet> wallets = {w1_, w2_, w3_};
  const auto key = [](const TestWallet& w) { return BalanceMap::keyOf(kToken, w.pubHash); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    bed_->context->balanceConcurrency = c.concurrency;
    // A marked row for each wallet, so that one left without decimals can be recognised by its
    // untouched body.
    for (const auto& w : wallets) storeOld(w, kToken, 42.0);
    if (c.decimals != Decimals::Answer) {
      // Atomic and shared, because the predicate may run on several server threads at once and is
      // kept by the proxy.
      auto failures = std::make_shared<std::atomic<int>>(0);
      const bool onlyTheFirst = c.decimals == Decimals::FirstLost;
      bed_->eth->override(
          "eth_call", bed_->eth->answerWhen(
                          [failures, onlyTheFirst](const nlohmann::json& request) {
                            if (callData(request) != kDecimalsSelector) return false;
                            // fetch_add returns the value before the addition, so exactly one
                            // decimals call sees 0 and fails, even when several arrive together.
                            return !onlyTheFirst || failures->fetch_add(1) == 0;
                          },
                          [](const nlohmann::json&) {
                            return nlohmann::json{
                                {"jsonrpc", "2.0"},
                                {"error", {{"code", -32000}, {"message", "boom"}}}};
                          }));
    }
    const BalanceMap map = run(wallets, {coinRow(kToken, "T18", token18_.substr(2))});

    std::size_t decimalsCalls = 0;
    // The call data includes the owner's address, so the set counts different wallets, and a
    // repeated request for the same wallet doesn't raise it.
    std::set<std::string> balanceOfOwners;
    for (const auto& call : bed_->eth->calls("eth_call")) {
      if (callData(call) == kDecimalsSelector) ++decimalsCalls;
      if (callData(call).rfind(kBalanceOfSelector, 0) == 0) balanceOfOwners.insert(callData(call));
    }
    EXPECT_EQ(decimalsCalls, c.calls);
    EXPECT_EQ(balanceOfOwners.size(), c.updated) << "a pair went on without its decimals";
    const auto stored = storedByKey();
    // Each wallet's own balance in the token's 18 decimals (nothing minted to
    // wallet 3); a wallet without decimals keeps what it had.
    const std::map<std::string, double> expected = {
        {key(w1_), 2.5}, {key(w2_), 1.0}, {key(w3_), 0.0}};
    // With all pairs in flight it isn't fixed which wallet loses its decimals. The loop therefore
    // accepts any of them and checks the number of updated wallets at the end.
    std::size_t updated = 0;
    for (const auto& w : wallets) {
      if (const auto* row = map.find(key(w))) {
        ++updated;
        EXPECT_EQ(row->balance, expected.at(key(w)));
        EXPECT_EQ(stored.at(key(w)), *row);
      } else {
        EXPECT_EQ(stored.at(key(w)).body, "{\"old\":true}");
      }
    }
    EXPECT_EQ(updated, c.updated) << map.toJson().dump(1);
  }
}

// Shows which replies count as an answer and which as a failure. A row with a number is expected
// where the reply counts as an answer; the old row must stay where it counts as a failure.
TEST_F(BalanceUpdaterTest, OddTokenRepliesFromTheNode) {
  struct Case {
    const char* name;
    const char* selector;           // the call answered by the test
    nlohmann::json reply;           // its reply ("result" or "error")
    std::optional<double> balance;  // nothing: no row
  };
  // Wallet 1 holds 2.5 * 10^18 units. An empty decimals result means the token has none, so that
  // number is stored as it is. Decimals that can't be read end the pair, while a balanceOf result
  // that can't be read is stored as 0.
  const Case cases[] = {
      // no decimals: amounts stored unscaled
      {"decimals 0x", kDecimalsSelector, {{"result", "0x"}}, 2500000000000000000.0},
      {"decimals not hex", kDecimalsSelector, {{"result", "0xzz"}}, std::nullopt},
      {"decimals error",
       kDecimalsSelector,
       {{"error", {{"code", -32000}, {"message", "boom"}}}},
       std::nullopt},
      {"balanceOf not hex", kBalanceOfSelector, {{"result", "0xnothex"}}, 0.0},
      {"balanceOf error",
       kBalanceOfSelector,
       {{"error", {{"code", -32000}, {"message", "boom"}}}},
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The bed is reused, and a case before may have replaced the row, so the marker is written
    // again.
    storeOld(w1_, kToken, 42.0);
    const std::string selector = c.selector;
    const nlohmann::json reply = c.reply;
    // The predicate picks one selector, so the token's other calls still reach the real contract.
    bed_->eth->override("eth_call", bed_->eth->answerWhen(
                                        [selector](const nlohmann::json& request) {
                                          return callData(request).rfind(selector, 0) == 0;
                                        },
                                        [reply](const nlohmann::json&) {
                                          // The captured reply is const inside the lambda, so the
                                          // version field is added to a copy.
                                          nlohmann::json answer = reply;
                                          answer["jsonrpc"] = "2.0";
                                          return answer;
                                        }));
    const BalanceMap map = run({w1_}, {coinRow(kToken, "T18", token18_.substr(2))});
    // Without this the next case, on the same bed, would still meet this answer.
    bed_->eth->clearOverrides();
    const auto stored = storedByKey().at(BalanceMap::keyOf(kToken, w1_.pubHash));
    if (c.balance) {
      expectMap(map, {{BalanceMap::keyOf(kToken, w1_.pubHash), *c.balance, 0.0, 0.0}});
      EXPECT_EQ(stored.balance, *c.balance);
    } else {
      EXPECT_TRUE(map.empty());
      EXPECT_EQ(stored.balance, 42.0) << "a failed query replaced the stored balance";
      EXPECT_EQ(stored.body, "{\"old\":true}");
    }
  }
}

// A query that fails must leave the stored row alone. A zero written in its place would look to
// the user like money gone.
TEST_F(BalanceUpdaterTest, AFailedQueryNeverBecomesAStoredZero) {
  struct Case {
    const char* name;
    const char* coin;
    std::string contract;
    // Applied to the new bed of each case, after the old row has been stored and before the run.
    std::function<void(UpdaterTestBed&)> fault;
  };
  const std::string w1ZorId = w1_.zorId;
  // The cases fail at different levels: an error in the JSON-RPC reply, a reply whose value can't
  // be read, a contract the node doesn't know, and an HTTP status with no usable reply at all.
  const Case cases[] = {
      {"deposit error reply for one wallet", kZor, "",
       [w1ZorId](UpdaterTestBed& bed) {
         bed.zor.override("zor_getDeposit", RpcOverride{[w1ZorId](const nlohmann::json& request) {
                            // The first parameter of the deposit call is the account, which lets
                            // the handler fail one wallet and answer others.
                            if (request["params"][0] == w1ZorId) {
                              return RpcOverride::error(-32000, "node busy").answer(request);
                            }
                            return RpcOverride::result({{"account", request["params"][0]},
                                                        {"balance", "0x1bc16d674ec80000"},
                                                        {"deposit", "0x0"}})
                                .answer(request);
                          }});
       }},
      {"deposit without a readable balance", kZor, "",
       [w1ZorId](UpdaterTestBed& bed) {
         bed.zor.setDeposit(w1ZorId,
                            {{"account", w1ZorId}, {"balance", "lots"}, {"deposit", "0x0"}});
       }},
      {"unknown token contract", kZtk, "00000000000000000000000000000000000bad00",
       [](UpdaterTestBed&) {}},
      {"ether balance error reply", kEther, "",
       [](UpdaterTestBed& bed) {
         bed.eth->override("eth_getBalance", RpcOverride::error(-32603, "internal error"));
       }},
      {"ether balance without digits", kEther, "",
       [](UpdaterTestBed& bed) { bed.eth->override("eth_getBalance", RpcOverride::result("0x")); }},
      {"ether node answers 502", kEther, "",
       [](UpdaterTestBed& bed) {
         // The failure is on the HTTP level, so there is no JSON-RPC reply to read.
         bed.eth->override("eth_getBalance", RpcOverride::http(testnet::Fault::httpStatus(502)));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    storeOld(w1_, c.coin, 42.0);
    c.fault(*bed_);
    const BalanceMap map = run({w1_}, {coinRow(c.coin, "X", c.contract)});
    EXPECT_TRUE(map.empty());
    const auto stored = storedByKey().at(BalanceMap::keyOf(c.coin, w1_.pubHash));
    EXPECT_EQ(stored.balance, 42.0);
    EXPECT_EQ(stored.body, "{\"old\":true}");
  }
}

TEST_F(BalanceUpdaterTest, HostileQuantitiesAndBodiesNeverBecomeStoredBalances) {
  // Every quantity form: a strict one is stored, any other fails the pair
  // and keeps what was stored, however long the text.
  for (const auto& c : testnet::hostileQuantities()) {
    // The texts can be very long, so the trace shows the first 80 characters and the full length.
    SCOPED_TRACE(c.text.substr(0, 80) + " (" + std::to_string(c.text.size()) + " chars)");
    // Written before each text, since a strict one before it will have replaced the row.
    storeOld(w1_, kZor, 42.0);
    bed_->zor.setDeposit(w1_.zorId,
                         {{"account", w1_.zorId}, {"balance", c.text}, {"deposit", "0x0"}});
    const BalanceMap map = run({w1_}, {coinRow(kZor, "ZOR")});
    const auto stored = storedByKey().at(BalanceMap::keyOf(kZor, w1_.pubHash));
    if (c.strict) {
      EXPECT_EQ(map.size(), 1u);
      // The expected value is worked out with the 18 decimals of ZOR, so large strict quantities
      // are rounded in the same way on both sides.
      EXPECT_EQ(stored.balance, chain::wholeCoins(*c.strict, 18u));
    } else {
      EXPECT_TRUE(map.empty());
      EXPECT_EQ(stored.balance, 42.0);
    }
  }
  // Every hostile body from the Bitcoin balance service fails that wallet
  // alone.
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    storeOld(w1_, kBitcoin, 42.0);
    bed_->bitcoin.replyFor(w1_.btcAddress, testnet::Reply::text(200, "application/json", c.text));
    // 25000000 satoshis are 0.25. Wallet 2 is in the same run to show that the bad body costs
    // wallet 1's row and no other.
    bed_->bitcoin.setBalance(w2_.btcAddress, 25000000);
    const BalanceMap map = run({w1_, w2_}, {coinRow(kBitcoin, "BTC")});
    expectMap(map, {{BalanceMap::keyOf(kBitcoin, w2_.pubHash), 0.25, 0.0, 0.0}});
    EXPECT_EQ(storedByKey().at(BalanceMap::keyOf(kBitcoin, w1_.pubHash)).balance, 42.0);
  }
}

// Each wallet has its own request to the Bitcoin service, so a bad answer to one may not touch the
// other, whether the status, the format or the content is at fault.
TEST_F(BalanceUpdaterTest, BitcoinFailuresStayWithTheirWallet) {
  struct Case {
    const char* name;
    testnet::Reply reply;  // wallet 1's answer
  };
  // The third reply is valid JSON with a balance in it, but under another address. It must not be
  // taken for wallet 1's balance.
  const Case cases[] = {
      {"status 404", testnet::Reply::text(404, "text/html", "<html>not found</html>")},
      {"not JSON", testnet::Reply::text(200, "text/html", "<html>maintenance</html>")},
      {"no entry for the address",
       testnet::Reply::json({{"1BoatSLRHtKNngkdXEeobR76b53LETtpyT", {{"final_balance", 5}}}})},
      {"not an object", testnet::Reply::json(nlohmann::json::array())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    storeOld(w1_, kBitcoin, 42.0);
    bed_->bitcoin.replyFor(w1_.btcAddress, c.reply);
    bed_->bitcoin.setBalance(w2_.btcAddress, 25000000);
    const BalanceMap map = run({w1_, w2_}, {coinRow(kBitcoin, "BTC")});
    expectMap(map, {{BalanceMap::keyOf(kBitcoin, w2_.pubHash), 0.25, 0.0, 0.0}});
    EXPECT_EQ(storedByKey().at(BalanceMap::keyOf(kBitcoin, w1_.pubHash)).balance, 42.0);
  }
}

// In the field the Bitcoin service is a distant third party behind TLS: a
// refresh that opened its connection again would pay the handshake again.
// One wallet, so each refresh sends one request and one connection can
// serve them all, however the runs are timed.
TEST_F(BalanceUpdaterTest, LaterRefreshesAskBitcoinOverTheConnectionAlreadyOpen) {
  bed_->network.clearRequests();
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(run({w1_}, {coinRow(kBitcoin, "BTC")}).size(), 1u);
  }
  // The remote port is the client's end of the connection. Requests over one open connection share
  // it, and a new connection normally gets another, so the set's size counts connections.
  std::set<int> ports;
  for (const auto& request : bed_->network.requestsTo("/balance")) {
    ports.insert(request.remotePort);
  }
  // Checked along with the ports: a single port proves nothing unless all three refreshes really
  // sent their request.
  EXPECT_EQ(bed_->network.requestsTo("/balance").size(), 3u);
  EXPECT_EQ(ports.size(), 1u) << "a later refresh opened a new connection";
}

// On the other networks Bitcoin is skipped: no request, no row, and no change to what is stored.
// ZOR in the same run shows that the rest of the refresh goes on.
TEST_F(BalanceUpdaterTest, BitcoinOnlyOnTheMainNetwork) {
  for (const Network network : {Network::TEST_NET, Network::DEV_NET}) {
    SCOPED_TRACE(toString(network));
    storeOld(w1_, kBitcoin, 42.0);
    // The network is read from the context when the run starts its work, so it can be changed on
    // the same bed.
    bed_->context->network = network;
    bed_->network.clearRequests();
    const BalanceMap map = run({w1_, w2_}, {coinRow(kBitcoin, "BTC"), coinRow(kZor, "ZOR")});
    expectMap(map, {{BalanceMap::keyOf(kZor, w1_.pubHash), 1.0, 0.0, 0.5},
                    {BalanceMap::keyOf(kZor, w2_.pubHash), 2.0, 0.0, 0.0}});
    EXPECT_TRUE(bed_->network.requestsTo(testnet::BitcoinBalanceService::kBalancePath).empty());
    EXPECT_EQ(storedByKey().at(BalanceMap::keyOf(kBitcoin, w1_.pubHash)).balance, 42.0);
    // Wallet 2 had no Bitcoin row before, and a skipped coin must not create one with 0.
    EXPECT_EQ(storedByKey().count(BalanceMap::keyOf(kBitcoin, w2_.pubHash)), 0u);
    // What a refresh that gets no Bitcoin row goes by to tell "not asked"
    // from "failed".
    EXPECT_FALSE(asksBalanceOf(kBitcoin, network));
    EXPECT_TRUE(asksBalanceOf(kZor, network));
  }
  EXPECT_TRUE(asksBalanceOf(kBitcoin, Network::MAIN_NET));
}

// Some failures end the whole run with an exception instead of failing one pair. Rows of pairs
// that come earlier in coin-then-wallet order must be stored all the same, and pairs after the
// failure must leave none.
TEST_F(BalanceUpdaterTest, WhatEndsTheRunKeepsTheRowsBeforeIt) {
  struct Case {
    const char* name;
    std::vector<TestWallet> wallets;
    std::vector<db::CoinInfoData> coins;
    std::function<void(UpdaterTestBed&)> setup;
    std::vector<std::string> storedKeys;
    // Set where the exact text matters; the other cases accept any std::exception.
    const char* message;  // nullptr: any failure
  };
  db::CoinInfoData broken = coinRow(kZor, "ZOR");
  broken.body = "{not json";
  TestWallet brokenWallet = w2_;
  // This is valid JSON but an array, so the wallet fails because its fields can't be read and not
  // because the text can't be parsed.
  brokenWallet.row.body = "[]";
  // The order inside the lists matters. In the coin case ZOR is readable but stands after the
  // broken coin, so it isn't expected; in the wallet case the same goes for wallet 3, while wallet
  // 1 stands before the broken one and is stored.
  const Case cases[] = {
      {"empty node registry",
       {w1_, w2_},
       {coinRow(kEther, "ETH"), coinRow(kZor, "ZOR")},
       [](UpdaterTestBed& bed) { bed.useZorNodes({}); },
       {BalanceMap::keyOf(kEther, w1_.pubHash), BalanceMap::keyOf(kEther, w2_.pubHash)},
       "not initialized."},
      {"coin body",
       {w1_},
       {coinRow(kEther, "ETH"), broken, coinRow(kZor, "ZOR")},
       [](UpdaterTestBed&) {},
       {BalanceMap::keyOf(kEther, w1_.pubHash)},
       nullptr},
      {"wallet body",
       {w1_, brokenWallet, w3_},
       {coinRow(kZor, "ZOR")},
       [](UpdaterTestBed&) {},
       {BalanceMap::keyOf(kZor, w1_.pubHash)},
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    c.setup(*bed_);
    try {
      run(c.wallets, c.coins);
      // ADD_FAILURE records the failure without throwing, so the catch below doesn't swallow it.
      ADD_FAILURE() << "the run did not fail";
    } catch (const std::exception& e) {
      if (c.message) {
        EXPECT_STREQ(e.what(), c.message);
      }
    }
    std::vector<std::string> keys;
    for (const auto& [key, row] : storedByKey()) keys.push_back(key);
    std::vector<std::string> expected = c.storedKeys;
    // storedByKey returns its keys sorted, while the table lists them in run order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected);
  }
}

// Balances need a wallet's addresses only: a keystore whose crypto section
// would not open is still looked up.
TEST_F(BalanceUpdaterTest, AWalletIsLookedUpByItsAddressesWhateverItsCryptoSection) {
  TestWallet damaged = w1_;
  auto body = nlohmann::ordered_json::parse(damaged.row.body);
  body["crypto"] = {{"cipher", "des"}};
  damaged.row.body = body.dump();
  // Checks the premise first: if the keystore still opened with this crypto section, the rest
  // would show nothing.
  ASSERT_THROW(keystore::Keystore::fromJson(zw::Json::parse(damaged.row.body)),
               keystore::KeystoreError);

  const BalanceMap map = run({damaged}, {coinRow(kZor, "ZOR"), coinRow(kBitcoin, "BTC")});
  // Fatal, because the results of find are dereferenced below.
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map.find(BalanceMap::keyOf(kZor, w1_.pubHash))->balance, 1.0);
  EXPECT_EQ(map.find(BalanceMap::keyOf(kBitcoin, w1_.pubHash))->balance, 1.5);
}

// Runs the same work one request at a time and then in parallel, and requires the same rows in the
// same order, both delivered and stored. The failures and the repeated wallet are there because
// they are where a parallel run could shift or lose a row.
TEST_F(BalanceUpdaterTest, ConcurrentRunMatchesOneRequestAtATime) {
  // Failures sprinkled in: wallet 2's node error, wallet 3's Bitcoin 404; and
  // wallet 1 listed twice.
  const std::string w2ZorId = w2_.zorId;
  bed_->zor.override("zor_getDeposit", RpcOverride{[w2ZorId](const nlohmann::json& request) {
                       if (request["params"][0] == w2ZorId)
                         return RpcOverride::error(-32000, "busy").answer(request);
                       return RpcOverride::result({{"account", request["params"][0]},
                                                   {"balance", "0x29a2241af62c0000"},
                                                   {"deposit", "0x1"}})
                           .answer(request);
                     }});
  bed_->bitcoin.replyFor(w3_.btcAddress, testnet::Reply::text(404, "text/plain", "no"));
  // A short delay on each reply makes the requests of the second run overlap; instant replies
  // could let it pass as good as sequentially.
  bed_->network.setReplyDelay(std::chrono::milliseconds(3));
  // Wallet 1 appears twice but has one key per coin, so its second round adds no rows.
  const std::vector<TestWallet> wallets = {w1_, w2_, w3_, w1_};
  const std::vector<db::CoinInfoData> coins = {
      coinRow(kZor, "ZOR"), coinRow(kEther, "ETH"), coinRow(kToken, "T18", token18_.substr(2)),
      coinRow(kZtk, "TTK", kZtkContract), coinRow(kBitcoin, "BTC")};

  bed_->context->balanceConcurrency = 1;
  const BalanceMap sequential = run(wallets, coins);
  const auto sequentialRows = storedByKey();
  // The table is emptied so that the second comparison sees rows written by the parallel run and
  // not ones left by the first.
  bed_->personalizeDb->batch(
      [&](db::Batch& batch) { batch.deleteAll(bed_->personalizeDb->balance()); });
  ASSERT_TRUE(bed_->balances().empty());

  // As the program runs it: every pair in flight at once.
  bed_->context->balanceConcurrency = UpdaterContext{}.balanceConcurrency;
  const BalanceMap concurrent = run(wallets, coins);
  // By coin: ZOR gives 2, Ether 3, the ERC-20 token 3, the chain token 3 and Bitcoin 2, which
  // makes 13.
  EXPECT_EQ(concurrent.size(), 13u);  // 5 coins x 3 wallets, less two failures, wallet 1 once
  // Bodies carry each reply's request id, which differs between the runs.
  const auto withoutIds = [](db::BalanceData row) {
    auto body = nlohmann::ordered_json::parse(row.body);
    // Erasing a key that isn't there does nothing, so the same helper works for Bitcoin bodies
    // without an id.
    body.erase("id");
    row.body = body.dump();
    return row;
  };
  ASSERT_EQ(concurrent.size(), sequential.size());
  for (std::size_t i = 0; i < sequential.size(); ++i) {
    EXPECT_EQ(concurrent.entries()[i].first, sequential.entries()[i].first);
    EXPECT_EQ(withoutIds(concurrent.entries()[i].second),
              withoutIds(sequential.entries()[i].second));
  }
  const auto concurrentRows = storedByKey();
  ASSERT_EQ(concurrentRows.size(), sequentialRows.size());
  for (const auto& [key, row] : sequentialRows) {
    EXPECT_EQ(withoutIds(concurrentRows.at(key)), withoutIds(row)) << key;
  }
}

TEST_F(BalanceUpdaterTest, EveryPairIsInFlightAtOnce) {
  // The zorvane node and the Ethereum node hold each reply until the first
  // request of every pair has arrived: a run that waits for one reply before
  // it sends another request, or that runs a few pairs at a time, never
  // gathers them all.
  constexpr std::size_t kWallets = 8;
  // Two coins for each of the eight wallets, 16 pairs in all.
  constexpr std::size_t kPairs = 2 * kWallets;
  // Shared with the server's threads, which may still be inside when the
  // test ends (a request its client gave up on and sent again).
  struct Gathering {
    std::mutex mutex;
    std::condition_variable arrived;
    std::size_t inside = 0;
    std::size_t peak = 0;
    bool released = false;
  };
  // Held by the handlers through their copies of gather, so it outlives this test's stack frame if
  // a server thread is late.
  const auto gathering = std::make_shared<Gathering>();
  const auto gather = [gathering] {
    Gathering& g = *gathering;
    std::unique_lock lock(g.mutex);
    // The count goes up before the maximum is taken, so the caller itself is included.
    g.peak = std::max(g.peak, ++g.inside);
    // Once set, the flag stays set. A request that comes later, or is sent again, passes straight
    // through although inside has gone down by then.
    if (g.inside >= kPairs) g.released = true;
    g.arrived.notify_all();
    // If the 16 never meet, each handler goes on after at most 20 seconds. The run then still
    // ends, and the test fails on the peak instead of hanging.
    g.arrived.wait_for(lock, std::chrono::seconds(20), [&] { return g.released; });
    --g.inside;
  };
  bed_->zor.override("zor_getDeposit", RpcOverride{[gather](const nlohmann::json& request) {
                       gather();
                       return RpcOverride::result({{"account", request["params"][0]},
                                                   {"balance", "0xde0b6b3a7640000"},
                                                   {"deposit", "0x0"}})
                           .answer(request);
                     }},
                     testnet::TestNetwork::kAlways);
  bed_->eth->override("eth_getBalance", RpcOverride{[gather](const nlohmann::json& request) {
                        gather();
                        return RpcOverride::result("0x0").answer(request);
                      }},
                      testnet::TestNetwork::kAlways);
  std::vector<TestWallet> wallets;
  // Numbers from 10 up keep these wallets apart from the suite's wallets 1 to 3.
  for (std::size_t i = 0; i < kWallets; ++i) wallets.push_back(makeWallet(static_cast<int>(10 + i)));

  const BalanceMap map = run(wallets, {coinRow(kZor, "ZOR"), coinRow(kEther, "ETH")});
  EXPECT_EQ(map.size(), kPairs);
  // A handler may still be running on a server thread, so the peak is read under the lock.
  std::lock_guard lock(gathering->mutex);
  EXPECT_EQ(gathering->peak, kPairs);
}

// The balances already in are stored while a slower pair is still out: a
// stalled Bitcoin service does not keep forty wallets' zorvane balances,
// all answered, from the screen until it gives up.
TEST_F(BalanceUpdaterTest, BalancesInAreStoredWhileASlowerPairIsStillOut) {
  constexpr std::size_t kWallets = 40;
  bed_->zor.override("zor_getDeposit", RpcOverride{[](const nlohmann::json& request) {
                       return RpcOverride::result({{"account", request["params"][0]},
                                                   {"balance", "0xde0b6b3a7640000"},
                                                   {"deposit", "0x0"}})
                           .answer(request);
                     }},
                     testnet::TestNetwork::kAlways);
  // The stall is set before the run starts, so that the first Bitcoin request already meets it.
  bed_->network.injectFault(testnet::BitcoinBalanceService::kBalancePath, testnet::Fault::stall());
  std::vector<TestWallet> wallets;
  for (std::size_t i = 0; i < kWallets; ++i) wallets.push_back(makeWallet(static_cast<int>(100 + i)));

  // The run needs a thread of its own, as it can't end until this test releases the stalled
  // requests.
  auto running = std::async(std::launch::async, [&] {
    return run(wallets, {coinRow(kZor, "ZOR"), coinRow(kBitcoin, "BTC")});
  });
  // The service gives up: every Bitcoin request, stalled or still to come,
  // is answered 503, which stores nothing.
  const auto release = [this] {
    // The 503 must be in place before the stalls are released, or Bitcoin requests sent afterwards
    // would stall again.
    bed_->network.injectFault(testnet::BitcoinBalanceService::kBalancePath,
                              testnet::Fault::httpStatus(503));
    bed_->network.releaseStalls();
  };
  // Undone before the run's future, which waits for the run to end.
  struct ReleaseOnExit {
    // If a fatal check below leaves the test early, this releases the stalls first. Otherwise the
    // destructor of the future, which std::async makes blocking, would wait on requests that
    // nobody lets go.
    std::function<void()> release;
    ~ReleaseOnExit() { release(); }
  } releaseOnExit{release};
  // Waiting for a real stall makes sure that a Bitcoin pair is out when the stored rows are
  // counted.
  ASSERT_TRUE(bed_->network.waitForStall(std::chrono::seconds(20)));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls because the rows are written from the run's thread. The deadline bounds the wait, and
  // the check after the loop then reports how many were there.
  while (bed_->balances().size() < kWallets && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(bed_->balances().size(), kWallets) << "the answered balances waited for the stalled ones";
  // The run must still be going at this point. Had it ended, the 40 rows would show nothing about
  // storing early.
  EXPECT_EQ(running.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

  release();
  // Forty and not eighty: the ZOR pairs gave their rows, and the Bitcoin pairs ended in 503 and
  // gave none.
  EXPECT_EQ(running.get().size(), kWallets);
  EXPECT_EQ(bed_->balances().size(), kWallets);
}

// Two calls with equal wallets and coins share one run and its result, while a call with other
// wallets starts its own, even when they overlap.
TEST_F(BalanceUpdaterTest, SameCallsJoinOneRunOthersRunOnTheirOwn) {
  BalanceUpdater updater(bed_->context);
  // The delay keeps the first run going long enough for the second call to find it and join.
  bed_->network.setReplyDelay(std::chrono::milliseconds(60));
  const std::vector<db::KeystoreData> both = {w1_.row, w2_.row};
  const std::vector<db::KeystoreData> third = {w3_.row};
  const std::vector<db::CoinInfoData> coins = {coinRow(kZor, "ZOR")};

  auto first = std::async(std::launch::async, [&] { return updater.updateBalance(both, coins); });
  auto second = std::async(std::launch::async, [&] { return updater.updateBalance(both, coins); });
  auto other = std::async(std::launch::async, [&] { return updater.updateBalance(third, coins); });
  const BalanceMap a = first.get();
  const BalanceMap b = second.get();
  const BalanceMap c = other.get();
  // The bodies carry the ids of their requests, so equal maps also point to one shared run.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_EQ(c.size(), 1u);
  // One run for the two same calls (two wallets), one for the other (one wallet).
  EXPECT_EQ(bed_->zor.calls("zor_getDeposit").size(), 3u);
}

// allUpdateBalance takes both lists from the database. The rows are inserted in the opposite order
// to the one expected, so the result shows that the stored order numbers decide and not the order
// of insertion.
TEST_F(BalanceUpdaterTest, AllWalletsInEveryShownCoin) {
  const auto db = bed_->servicesDb;
  db->batch([&](db::Batch& batch) {
    // Made with other second numbers than w1_ and w2_, but with the same first ones, so the keys
    // built from w1_ and w2_ below still match.
    batch.insertOrUpdate(db->keystore(), makeWallet(2, 5).row);
    batch.insertOrUpdate(db->keystore(), makeWallet(1, 3).row);
    // The last argument is the coin's place in the list: ZOR at 0 comes before Ether at 1 although
    // it is inserted later.
    batch.insertOrUpdate(db->coinInfo(), coinRow(kEther, "ETH", "", 1));
    batch.insertOrUpdate(db->coinInfo(), coinRow(kZor, "ZOR", "", 0));
    batch.insertOrUpdate(db->coinInfo(), coinRow(kBitcoin, "BTC", "", 1000));  // hidden
  });
  BalanceUpdater updater(bed_->context);
  const BalanceMap map = updater.allUpdateBalance();
  std::vector<std::string> keys;
  for (const auto& [key, row] : map.entries()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{
                BalanceMap::keyOf(kZor, w1_.pubHash), BalanceMap::keyOf(kZor, w2_.pubHash),
                BalanceMap::keyOf(kEther, w1_.pubHash), BalanceMap::keyOf(kEther, w2_.pubHash)}));
  // A hidden coin must not even be asked; a missing row alone could also mean a failed request.
  EXPECT_TRUE(bed_->network.requestsTo(testnet::BitcoinBalanceService::kBalancePath).empty());
}

// A send moves the sender's balances and those of any own wallet it paid:
// the one named by its address on the coin's own chain, whatever the
// letter case; another chain's address of an own wallet names nobody.
TEST_F(BalanceUpdaterTest, ASendMovesTheSenderAndTheOwnWalletsItPaid) {
  // Capitalises the whole text, so the "0x" becomes "0X" as well, and the comparison has to cope
  // with that.
  const auto upper = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
  };
  // The body has a number where the address text belongs. Such a wallet must be passed over
  // without an exception, and it stands in front of wallet 3 so that the search has to get past
  // it.
  const db::KeystoreData unreadable("ff", 9, "{\"zorId\": 7}");
  const std::vector<db::KeystoreData> rows = {w1_.row, w2_.row, unreadable, w3_.row};
  struct Case {
    const char* name;
    std::string currencyId;
    std::string recipient;
    std::vector<std::string> moved;
  };
  // The sender is wallet 1 in each case and is in each result. The chain is picked by the coin:
  // the chain token looks at zorvane accounts, the ERC-20 token and Ether at Ethereum addresses.
  const std::vector<Case> cases = {
      {"a zorvane account of an own wallet", kZtk, w2_.zorId, {w1_.pubHash, w2_.pubHash}},
      {"an Ethereum address in capitals",
       kToken,
       upper(w3_.ethAddress),
       {w1_.pubHash, w3_.pubHash}},
      {"an own wallet's Ethereum address on zorvane", kZor, w2_.ethAddress, {w1_.pubHash}},
      {"an own wallet's zorvane account on Ethereum", kEther, w2_.zorId, {w1_.pubHash}},
      {"a stranger", kEther, "0x" + std::string(40, '4'), {w1_.pubHash}},
      {"nobody named", kZor, "", {w1_.pubHash}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> moved;
    for (const auto& row : walletsMovedBySend(rows, w1_.pubHash, c.currencyId, c.recipient))
      moved.push_back(row.pubHash);
    // The order is checked too: the moved wallets come in the order of the rows given.
    EXPECT_EQ(moved, c.moved);
  }
}

// After a send, only the coin and the coin that paid its fee are asked, and
// only while the home shows them.
TEST_F(BalanceUpdaterTest, AfterASendTheMovedWalletsAreAskedInTheCoinAndItsFeeCoin) {
  const auto db = bed_->servicesDb;
  db->batch([&](db::Batch& batch) {
    batch.insertOrUpdate(db->keystore(), w1_.row);
    batch.insertOrUpdate(db->keystore(), w2_.row);
    batch.insertOrUpdate(db->keystore(), w3_.row);
    batch.insertOrUpdate(db->coinInfo(), coinRow(kZor, "ZOR", "", 0));
    batch.insertOrUpdate(db->coinInfo(), coinRow(kEther, "ETH", "", 1));
    // The contract is given with its "0x" here, unlike in the other tests, and a row is still
    // expected for it.
    batch.insertOrUpdate(db->coinInfo(), coinRow(kToken, "TTK", token18_, 2));
    batch.insertOrUpdate(db->coinInfo(), coinRow(kBitcoin, "BTC", "", 1000));  // hidden
  });
  BalanceUpdater updater(bed_->context);
  const auto keysOf = [](const BalanceMap& map) {
    std::vector<std::string> keys;
    for (const auto& [key, row] : map.entries()) keys.push_back(key);
    return keys;
  };
  // Wallet 2 pays wallet 1 in the token, with the fee in Ether. The rows follow the order of the
  // coin list and the wallets, not that of the arguments, so Ether comes before the token and
  // wallet 1 before wallet 2.
  EXPECT_EQ(keysOf(updater.updateAfterSend(w2_.pubHash, lower(w1_.ethAddress), kToken, kEther)),
            (std::vector<std::string>{
                BalanceMap::keyOf(kEther, w1_.pubHash), BalanceMap::keyOf(kEther, w2_.pubHash),
                BalanceMap::keyOf(kToken, w1_.pubHash), BalanceMap::keyOf(kToken, w2_.pubHash)}));
  // Here the coin pays its own fee, and the same identifier passed twice gives one row per wallet.
  EXPECT_EQ(keysOf(updater.updateAfterSend(w1_.pubHash, w2_.zorId, kZor, kZor)),
            (std::vector<std::string>{BalanceMap::keyOf(kZor, w1_.pubHash),
                                      BalanceMap::keyOf(kZor, w2_.pubHash)}));
  // Bitcoin is hidden in the list, so nothing is left to ask: the map is empty, and no request
  // goes out even though the wallets are known.
  EXPECT_TRUE(updater.updateAfterSend(w1_.pubHash, w1_.btcAddress, kBitcoin, kBitcoin).empty());
  EXPECT_TRUE(bed_->network.requestsTo(testnet::BitcoinBalanceService::kBalancePath).empty());
}

}  // namespace
}  // namespace zw::net
