// The history updater against the zorvane explorer and the Ethereum explorer
// of the local test network.
#include "network/updater/history_updater.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <future>
#include <string>
#include <vector>

#include "chain_client/ztk/ztk_calls.h"
#include "chain_client/ztk/ztk_standard_struct.h"
#include "database/batch.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "network/config/origin_table.h"
#include "network/explorer/zor_scan_client.h"
#include "network/explorer_records/main_tx_content.h"
#include "network/initialize/user_agent.h"
#include "network/updater/updater_support.h"
#include "testnet/hostile_input.h"
#include "testnet/zor_explorer.h"
#include "updater_test_bed.h"

namespace zw::net {
namespace {

using namespace std::chrono_literals;
using testing::coinRow;
using testing::kEther;
using testing::kToken;
using testing::kZor;
using testing::kZtk;
using testing::makeWallet;
using testing::TestWallet;
using testing::unixSeconds;
using testing::UpdaterTestBed;

// Written with its 0x prefix, as the explorer gives addresses. The coin rows take the contract
// without it, hence the substr(2) where they are built.
constexpr const char* kZtkContract0x = "0x000000000000000000000000000000000000c0de";
constexpr const char* kErcContract = "0x00000000000000000000000000000000000e2c20";
// The fixed clock of the tests. It is also the time expected on a row whose record came without
// one.
const std::chrono::system_clock::time_point kNow{std::chrono::seconds(1700000000)};

// Pads the decimal digits with 'a' to 64 characters: hashOf(31) is 0x, then 62 times 'a', then 31.
// As 'a' is no decimal digit, different numbers never give the same hash.
std::string hashOf(int n) {
  std::string digits = std::to_string(n);
  return "0x" + std::string(64 - digits.size(), 'a') + digits;
}

// A transaction as the zorvane explorer lists it.
nlohmann::json zorTx(int n, const std::string& from, const std::string& to) {
  // The value is already in whole coins, while the fee has to be worked out: 21000 x 10^9 is 2.1 x
  // 10^13, or 0.000021 in 18 decimals. The timestamp is the same for every n, so tests that depend
  // on the order in time must change it.
  return {{"blockNumber", std::to_string(1000 + n)},
          {"blockHash", "0xb" + std::to_string(n)},
          {"transactionIndex", 0},
          {"hash", hashOf(n)},
          {"from", from},
          {"to", to},
          {"value", "1.25"},
          {"gasUsed", "21000"},
          {"gasPrice", "1000000000"},
          {"input", "0x"},
          {"status", 1},
          {"type", "ORIGINAL"},
          {"timestamp", "2021-05-03T15:04:05"}};
}

nlohmann::json etherTx(int n, const std::string& from, const std::string& to,
                       const std::string& status) {
  // Amounts are in the smallest unit here: 1.5 x 10^18 is 1.5 Ether. "gas" and "gasUsed" differ on
  // purpose, so a fee worked out from the wrong one would not come to 0.001.
  return {{"blockNumber", std::to_string(100 + n)},
          {"timeStamp", std::to_string(1620000000 + n)},
          {"hash", hashOf(n)},
          {"nonce", "1"},
          {"from", from},
          {"to", to},
          {"value", "1500000000000000000"},
          {"gas", "21000"},
          {"gasPrice", "20000000000"},
          {"isError", "0"},
          {"txreceipt_status", status},
          {"input", "0xabcd"},
          {"gasUsed", "50000"},
          {"confirmations", "12"}};
}

nlohmann::json tokenTransfer(int n, const std::string& from, const std::string& to) {
  // Hashes start at 500 + n, which keeps them apart from those of zorTx() and etherTx() for the
  // small numbers used here. A value of 2500000 at 6 decimals is 2.5 tokens.
  return {{"blockNumber", std::to_string(200 + n)},
          {"timeStamp", std::to_string(1620000100 + n)},
          {"hash", hashOf(500 + n)},
          {"nonce", "2"},
          {"from", from},
          {"contractAddress", kErcContract},
          {"to", to},
          {"value", "2500000"},
          {"tokenName", "Six"},
          {"tokenSymbol", "SIX"},
          {"tokenDecimal", "6"},
          {"gas", "60000"},
          {"gasPrice", "20000000000"},
          {"gasUsed", "50000"},
          {"input", "deprecated"}};
}

// Runs the history update against two networks, one holding the main explorer and one the explorer
// of the test networks, so a request sent to the wrong one is noticed. The origins, the config
// directory and the time zone outlive a test, so TearDown() puts them back.
class HistoryUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    // The zorvane explorer's times carry no zone and are read as local time. A fixed UTC+9 makes
    // the expected seconds the same on any machine.
    setenv("TZ", "KST-9", 1);
    tzset();
    config::setConfigDir(configDir_.path());
    config::initConfig();
    initUserAgent({"zorwallet", "1.0.0", "1"});
    useExplorers(bed_.network.origin(), testExplorerNetwork_.origin());
    bed_.context->now = [] { return kNow; };
    // The client gets the same fixed clock as the context, so neither depends on the real time.
    bed_.context->explorer = [](const ClientRequest& request, bool isTestNet) {
      return ZorScanClient([] { return kNow; }).apiHandle(request, isTestNet);
    };
    a_ = makeWallet(1);
    b_ = makeWallet(2);
  }
  void TearDown() override {
    config::installOrigins(config::OriginTable::defaults());
    config::setConfigDir({});
    if (savedTz_.empty()) {
      unsetenv("TZ");
    } else {
      setenv("TZ", savedTz_.c_str(), 1);
    }
    tzset();
  }

  static void useExplorers(const std::string& mainNet, const std::string& testNet) {
    config::OriginTable origins = config::OriginTable::defaults();
    origins.set(config::OriginKey::ZorExplorer, Network::MAIN_NET, config::Origin::parse(mainNet));
    origins.set(config::OriginKey::ZorExplorer, Network::TEST_NET, config::Origin::parse(testNet));
    // The development network shares the explorer of the test network, which lets one mounted
    // service answer for both.
    origins.set(config::OriginKey::ZorExplorer, Network::DEV_NET, config::Origin::parse(testNet));
    config::installOrigins(origins);
  }

  // A ZTK20 transfer of wallet a_ on the test token, as the explorer gives
  // it: the transaction that carries it (with `input` as its payload),
  // readable by hash, and the transfer in a_'s list.
  void listTokenTransfer(int n, const std::string& input, const char* amount) {
    // The hash ties the two records together: the transfer in the list names it as "txHash", and
    // the update then reads the transaction under that hash to get at the payload. A transfer
    // listed without its transaction could not be completed.
    nlohmann::json tx = zorTx(n, a_.zorId, kZtkContract0x);
    tx["input"] = input;
    tx["type"] = "ZTK";
    explorer_.putTransaction(hashOf(n), tx);
    explorer_.addTransfer(kZtkContract0x, a_.zorId,
                          {{"ztkType", "ZTK20"},
                           {"txHash", hashOf(n)},
                           {"contract", kZtkContract0x},
                           {"from", a_.zorId},
                           {"status", 1},
                           {"amount", amount},
                           {"to", "0x01"}});
  }
  // The test token's coin row, a token of 6 decimals.
  static db::CoinInfoData tokenRow() {
    db::CoinInfoData coin = coinRow(kZtk, "TTK", std::string(kZtkContract0x).substr(2));
    // The body is JSON kept as text, so it is parsed, changed and written back. ordered_json keeps
    // its keys in their former order.
    auto body = nlohmann::ordered_json::parse(coin.body);
    body["decimals"] = "6";
    coin.body = body.dump();
    return coin;
  }

  // Whether every wallet and coin was answered.
  bool run(const std::vector<TestWallet>& wallets, const std::vector<db::CoinInfoData>& coins) {
    // Calls runHistoryUpdate() directly, so its result can be checked. The joining of equal calls
    // belongs to HistoryUpdater and is tested on its own at the end.
    std::vector<db::KeystoreData> rows;
    for (const auto& w : wallets) rows.push_back(w.row);
    return runHistoryUpdate(*bed_.context, rows, coins);
  }

  std::vector<db::HistoryData> rowsOf(const TestWallet& w, const std::string& coin) const {
    // The limit of 1000 is well above what any test here stores, so a row count is never cut short
    // by the query.
    return bed_.personalizeDb->findHistories(w.pubHash, coin, 1000).get();
  }

  zw::testing::TempDir configDir_;
  UpdaterTestBed bed_;
  testnet::TestNetwork testExplorerNetwork_;
  // These references are mounted by member initializers, so bed_ and testExplorerNetwork_ have to
  // be declared above them.
  testnet::ZorExplorer& explorer_ = bed_.network.mount<testnet::ZorExplorer>();
  testnet::ZorExplorer& testExplorer_ = testExplorerNetwork_.mount<testnet::ZorExplorer>();
  TestWallet a_, b_;
  std::string savedTz_;
};

TEST_F(HistoryUpdaterTest, ZorvaneTransactionsBecomeRowsAndTheNextCallStopsAtTheNewest) {
  explorer_.addTransaction(a_.zorId, zorTx(1, a_.zorId, "0x0001000000000009ffff"));
  nlohmann::json bare = {{"hash", hashOf(2)}, {"from", ""}, {"value", "0.5"}};  // newest, sparse
  explorer_.addTransaction(a_.zorId, bare);

  run({a_}, {coinRow(kZor, "ZOR")});
  const auto rows = rowsOf(a_, kZor);
  ASSERT_EQ(rows.size(), 2u);
  // The rows are picked by hash, not by position, so this part does not depend on how the query
  // sorts them.
  const db::HistoryData& full = rows[0].txId == hashOf(1) ? rows[0] : rows[1];
  const db::HistoryData& sparse = rows[0].txId == hashOf(2) ? rows[0] : rows[1];

  EXPECT_EQ(full.pubHash, a_.pubHash);
  EXPECT_EQ(full.currencyId, kZor);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.address, a_.zorId.substr(2));
  EXPECT_EQ(full.recipient, "0001000000000009ffff");
  EXPECT_EQ(full.amount, 1.25);
  EXPECT_EQ(full.fee, 0.000021);
  EXPECT_EQ(unixSeconds(full.txDt), 1620021845);  // 15:04:05 at UTC+9
  EXPECT_EQ(full.data, "");
  // Compared as parsed JSON, so the order of the keys in the stored text does not matter.
  EXPECT_EQ(nlohmann::json::parse(full.body),
            MainTxContent::fromJson(zorTx(1, a_.zorId, "0x0001000000000009ffff")).toJson());

  // A record without sender, recipient, gas, input, status or time.
  EXPECT_EQ(sparse.status, 0);
  EXPECT_EQ(sparse.address, "");
  EXPECT_EQ(sparse.recipient, "");
  EXPECT_EQ(sparse.amount, 0.5);
  EXPECT_EQ(sparse.fee, 0.0);
  EXPECT_EQ(sparse.txDt, kNow);
  EXPECT_EQ(sparse.data, "");

  // Nothing new: one page asked, nothing changed.
  bed_.network.clearRequests();
  // The second run finds the newest stored row on the first page and stops there. The rows are
  // compared whole, so a row rewritten with other values would fail too.
  run({a_}, {coinRow(kZor, "ZOR")});
  EXPECT_EQ(bed_.network.requestsTo("/main/txs").size(), 1u);
  EXPECT_EQ(rowsOf(a_, kZor), rows);
}

TEST_F(HistoryUpdaterTest, HostileExplorerRepliesStoreNothingAndEndNoRun) {
  for (const auto& c : testnet::hostileJsonTexts()) {
    SCOPED_TRACE(c.name);
    // Each text replaces one reply of each explorer, and the run below asks both, so a single pass
    // tries the text on both readers.
    bed_.network.injectFault("/main/txs", testnet::Fault::rawBody(c.text), 1);
    bed_.network.injectFault(testnet::EthExplorer::kApiPath, testnet::Fault::rawBody(c.text), 1);
    EXPECT_NO_THROW(run({a_}, {coinRow(kZor, "ZOR"), coinRow(kEther, "ETH")}));
    EXPECT_TRUE(rowsOf(a_, kZor).empty());
    EXPECT_TRUE(rowsOf(a_, kEther).empty());
  }
  // An amount past 256 bits is no amount, however long.
  explorer_.addTransaction(
      a_.zorId, {{"hash", hashOf(1)}, {"from", ""}, {"value", std::string(4 * 1000 * 1000, '9')}});
  EXPECT_NO_THROW(run({a_}, {coinRow(kZor, "ZOR")}));
  EXPECT_TRUE(rowsOf(a_, kZor).empty());
}

// A list page the explorer answers with an error status reads as an empty
// page to the explorer client. Taken for the history it would say the
// wallet has never moved the coin, so the update stores nothing and reports
// that it was not answered, for the coin's list and for a token's.
TEST_F(HistoryUpdaterTest, AListPageTheExplorerDidNotGiveIsNoAnswer) {
  explorer_.addTransaction(a_.zorId, zorTx(1, a_.zorId, "0x0001000000000009ffff"));
  // The explorer holds one transaction and one transfer from the start. The empty tables after
  // each fault therefore come from the error status, and the last run has to find exactly one row
  // per coin.
  listTokenTransfer(2,
                    "0x" + chain::hex::encode(
                               chain::Ztk20Struct(chain::Ztk20Transfer("0x0001000000000009ffff", 1))
                                   .encodeParameters()),
                    "1");
  const struct {
    db::CoinInfoData coin;
    std::string list;
  } cases[] = {
      {coinRow(kZor, "ZOR"), "/main/txs"},
      {tokenRow(), std::string("/ztk-20/") + kZtkContract0x + "/txs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    for (int status : {500, 503, 404}) {
      bed_.network.injectFault(c.list, testnet::Fault::httpStatus(status), 1);
      // Both signs matter: false tells the caller to ask again, and the empty table leaves no row
      // at which a later call would stop.
      EXPECT_FALSE(run({a_}, {c.coin})) << status;
      EXPECT_TRUE(rowsOf(a_, c.coin.currencyId).empty()) << status;
    }
    EXPECT_TRUE(run({a_}, {c.coin})) << "once the explorer answers";
    EXPECT_EQ(rowsOf(a_, c.coin.currencyId).size(), 1u);
  }
}

// A token transfer whose own transaction the explorer failed to give is no
// answer either: the newer ones stored above it would hide it from every
// later call, which stops at the newest stored row.
TEST_F(HistoryUpdaterTest, ATransferTheExplorerFailedToGiveIsNoAnswer) {
  const std::string input =
      "0x" +
      chain::hex::encode(
          chain::Ztk20Struct(chain::Ztk20Transfer("0x0001000000000009ffff", 1)).encodeParameters());
  // The transfer in the middle is the one that fails, so there is a newer and an older one that
  // could wrongly be stored around it.
  for (int n = 1; n <= 3; ++n) listTokenTransfer(n, input, "1");
  bed_.network.injectFault("/main/txs/" + hashOf(2), testnet::Fault::httpStatus(500), 1);
  EXPECT_FALSE(run({a_}, {tokenRow()}));
  // Not even transfers 1 and 3, which did read, are stored. The next run therefore starts from
  // nothing and brings all three.
  EXPECT_TRUE(rowsOf(a_, kZtk).empty());
  EXPECT_TRUE(run({a_}, {tokenRow()})) << "once the explorer answers";
  std::set<std::string> ids;
  for (const auto& row : rowsOf(a_, kZtk)) ids.insert(row.txId);
  EXPECT_EQ(ids, (std::set<std::string>{hashOf(1), hashOf(2), hashOf(3)}));
}

TEST_F(HistoryUpdaterTest, OnlyTheNewestHundredAreEverStored) {
  for (int n = 1; n <= 130; ++n) explorer_.addTransaction(a_.zorId, zorTx(n, a_.zorId, "0x01"));
  run({a_}, {coinRow(kZor, "ZOR")});
  auto rows = rowsOf(a_, kZor);
  // Of the transactions 1 to 130 the newest hundred are 31 to 130, so 31 is the oldest one kept
  // and 30 the first one left out.
  ASSERT_EQ(rows.size(), 100u);
  std::set<std::string> ids;
  for (const auto& row : rows) ids.insert(row.txId);
  EXPECT_EQ(ids.count(hashOf(31)), 1u);
  EXPECT_EQ(ids.count(hashOf(30)), 0u);

  explorer_.addTransaction(a_.zorId, zorTx(131, a_.zorId, "0x01"));
  // The stored newest is the same second for every row; make 130 the newest.
  bed_.personalizeDb->history().insertOrUpdate([&] {
    // Writes the same row back with a later time. Without the extra hour, which of the hundred
    // rows counts as the newest stored one would be left open, and the next run might stop at
    // another transaction.
    auto row = bed_.personalizeDb->findHistory(a_.pubHash, kZor, hashOf(130)).getSingle();
    row.txDt += 1h;
    return row;
  }());
  run({a_}, {coinRow(kZor, "ZOR")});
  // The hundred from before and transaction 131. The run stops at 130 and does not go on to the 30
  // it left out the first time.
  EXPECT_EQ(rowsOf(a_, kZor).size(), 101u) << "older transactions are never fetched later";
}

TEST_F(HistoryUpdaterTest, ARewardIsStoredUnderItsBlockAndIndexAndFoundAgain) {
  nlohmann::json reward = zorTx(1, "REWARD_NODE", "0x" + a_.zorId.substr(2));
  // The hash field of a reward is this fixed word, so it cannot tell two rewards apart. The row's
  // id is made from the block hash and the index instead: 0xab and 3, written as two digits, give
  // 0xab03.
  reward["hash"] = "REWARD";
  reward["blockHash"] = "0xab";
  reward["transactionIndex"] = 3;
  explorer_.addTransaction(a_.zorId, reward);
  run({a_}, {coinRow(kZor, "ZOR")});
  auto rows = rowsOf(a_, kZor);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].txId, "0xab03");
  EXPECT_EQ(rows[0].address, "00010000000000030002");

  // The next call names the reward as the newest it holds: a newer
  // transaction is added, the reward is not asked for again.
  nlohmann::json newer = zorTx(2, a_.zorId, "0x01");
  // A day later than the reward, so that this transaction is the newest and comes first in the
  // rows read below.
  newer["timestamp"] = "2021-05-04T10:00:00";
  explorer_.addTransaction(a_.zorId, newer);
  run({a_}, {coinRow(kZor, "ZOR")});
  rows = rowsOf(a_, kZor);
  // Two rows, not three: the reward was recognised by the id built for it and not stored a second
  // time.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].txId, hashOf(2));
}

TEST_F(HistoryUpdaterTest, TheTestNetworksAskTheirOwnExplorer) {
  // Stored on the second network only. The row can be found only if the update asked that
  // explorer.
  testExplorer_.addTransaction(a_.zorId, zorTx(7, a_.zorId, "0x01"));
  for (const Network network : {Network::TEST_NET, Network::DEV_NET}) {
    SCOPED_TRACE(toString(network));
    bed_.context->network = network;
    bed_.network.clearRequests();
    run({a_}, {coinRow(kZor, "ZOR")});
    EXPECT_TRUE(bed_.network.requestsTo("/main/txs").empty());
    // Still one row after the second pass: both networks reach the same explorer and the same
    // table, so the transaction is already there.
    ASSERT_EQ(rowsOf(a_, kZor).size(), 1u);
    EXPECT_EQ(rowsOf(a_, kZor)[0].txId, hashOf(7));
  }
}

TEST_F(HistoryUpdaterTest, TokenTransfersCountInEighteenDecimals) {
  // 1.5 x 10^18 is 1.5 when counted in 18 decimals. The token row says 6 decimals, which would
  // make it 1.5 x 10^12, so the test shows that the row's own decimals are not used.
  const chain::Ztk20Transfer transfer("0x0001000000000009ffff",
                                      chain::BigInt("1500000000000000000"));
  const chain::Ztk20Pause pause;
  struct Case {
    int n;
    std::string input;
    const char* recipient;
    double amount;
  };
  const Case cases[] = {
      {1, "0x" + chain::hex::encode(chain::Ztk20Struct(transfer).encodeParameters()),
       "0001000000000009ffff", 1.5},
      {2, "0x" + chain::hex::encode(chain::Ztk20Struct(pause).encodeParameters()), "", 0.0},
  };
  // Both transfers are listed with the amount 1.5, yet the pause must be stored with 0 and no
  // recipient. Recipient and amount thus come from the payload, not from the list entry.
  for (const auto& c : cases) listTokenTransfer(c.n, c.input, "1.5");
  run({a_}, {tokenRow()});

  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const auto row =
        bed_.personalizeDb->findHistory(a_.pubHash, kZtk, hashOf(c.n)).getSingleOrNull();
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->recipient, c.recipient);
    EXPECT_EQ(row->amount, c.amount);
    // The stored data is the payload without its 0x prefix.
    EXPECT_EQ(row->data, c.input.substr(2));
  }
}

// A record in the middle of the list that does not read is left out, and
// the older ones are stored: stored without them, the newest row would sit
// above a gap that no later call asks for again.
TEST_F(HistoryUpdaterTest, AnUnreadableRecordDoesNotHideTheOlderOnes) {
  // Each case needs a pair of wallet and coin of its own, because the row count at the end would
  // include rows left by an earlier case. The second case therefore uses b_, and the third goes
  // back to a_ with another coin.
  const struct {
    const char* name;
    const TestWallet& wallet;
    bool token;  // an ERC-20 token's transfers, else the zorvane coin's transactions
    const char* field;
    const char* value;  // written into the middle one of three records
    int first;
  } cases[] = {
      {"a time with a zone", a_, false, "timestamp", "2021-05-03T15:04:06Z", 1},
      {"a value that is no number", b_, false, "value", "abc", 11},
      {"a token transfer without its decimals", a_, true, "tokenDecimal", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Records are added oldest first, so of the three the first is the oldest and the changed one
    // lies between two that read.
    for (int n = c.first; n < c.first + 3; ++n) {
      nlohmann::json record = c.token ? tokenTransfer(n, "0x01", c.wallet.ethAddress)
                                      : zorTx(n, c.wallet.zorId, "0x01");
      if (n == c.first + 1) record[c.field] = c.value;
      if (c.token) {
        bed_.ethExplorer.addTokenTransfer(c.wallet.ethAddress, kErcContract, record);
      } else {
        explorer_.addTransaction(c.wallet.zorId, record);
      }
    }
    const std::string coinId = c.token ? kToken : kZor;
    run({c.wallet}, {c.token ? coinRow(kToken, "SIX", std::string(kErcContract).substr(2))
                             : coinRow(kZor, "ZOR")});
    // tokenTransfer() adds 500 to the number in its hashes, so a lookup of its rows has to do the
    // same.
    const int hashBase = c.token ? 500 : 0;
    const auto stored = [&](int n) {
      return bed_.personalizeDb->findHistory(c.wallet.pubHash, coinId, hashOf(hashBase + n))
          .getSingleOrNull();
    };
    EXPECT_TRUE(stored(c.first)) << "the record below the unreadable one";
    EXPECT_FALSE(stored(c.first + 1));
    // The newest and the oldest of the three; a run that stopped at the unreadable one would leave
    // a single row.
    EXPECT_EQ(rowsOf(c.wallet, coinId).size(), 2u);
  }
}

TEST_F(HistoryUpdaterTest, AWalletWhoseExplorerAnswerFailsLeavesTheOthersStored) {
  nlohmann::json broken = zorTx(1, a_.zorId, "0x01");
  broken["status"] = "done";  // a text where a number belongs
  explorer_.addTransaction(a_.zorId, broken);
  // The good wallet comes second in the call, so its row also shows that the run went on after the
  // first one failed.
  explorer_.addTransaction(b_.zorId, zorTx(2, b_.zorId, "0x01"));
  bed_.ethExplorer.addTransaction(b_.ethAddress, etherTx(3, b_.ethAddress, "0x01", "1"));
  // The explorer's error form: "result" is a text.
  bed_.network.route("GET", "/broken-eth/api", [](const testnet::RecordedRequest&) {
    return testnet::Reply::json(
        {{"status", "0"}, {"message", "NOTOK"}, {"result", "Max rate limit reached"}});
  });
  // The caller learns that the call was not whole.
  EXPECT_FALSE(run({a_, b_}, {coinRow(kZor, "ZOR")}));
  EXPECT_TRUE(rowsOf(a_, kZor).empty());
  EXPECT_EQ(rowsOf(b_, kZor).size(), 1u);
  EXPECT_TRUE(run({b_}, {coinRow(kZor, "ZOR")})) << "the wallet whose answer reads";

  // b_ does have an Ether transaction on the regular explorer, so the empty table below comes from
  // the error reply and not from a lack of data.
  bed_.context->ethereumExplorerUrl = bed_.network.url("/broken-eth/api");
  EXPECT_FALSE(run({a_, b_}, {coinRow(kEther, "ETH")}));
  EXPECT_TRUE(rowsOf(b_, kEther).empty());
}

TEST_F(HistoryUpdaterTest, EtherTransactionsAndTheirReceiptStatus) {
  // Transaction 4 is the one that a_ receives; the others are sent by it. Together they cover a
  // status of success, failure, no text and a text that is no number.
  bed_.ethExplorer.addTransaction(
      a_.ethAddress, etherTx(4, "0x00000000000000000000000000000000000000f4", a_.ethAddress, "1"));
  bed_.ethExplorer.addTransaction(a_.ethAddress, etherTx(3, a_.ethAddress, "0x01", ""));
  bed_.ethExplorer.addTransaction(a_.ethAddress, etherTx(2, a_.ethAddress, "0x01", "pending"));
  bed_.ethExplorer.addTransaction(a_.ethAddress, etherTx(1, a_.ethAddress, "0x01", "0"));
  // Mined before receipts had a status: the status is empty, "isError" tells.
  nlohmann::json failedOfOld = etherTx(5, a_.ethAddress, "0x01", "");
  failedOfOld["isError"] = "1";
  bed_.ethExplorer.addTransaction(a_.ethAddress, failedOfOld);
  run({a_}, {coinRow(kEther, "ETH")});

  const auto row = [&](int n) {
    return bed_.personalizeDb->findHistory(a_.pubHash, kEther, hashOf(n)).getSingleOrNull();
  };
  ASSERT_TRUE(row(4));
  EXPECT_EQ(row(4)->status, 1);
  EXPECT_EQ(row(4)->address, "00000000000000000000000000000000000000f4");
  EXPECT_EQ(row(4)->recipient, a_.ethAddress.substr(2));
  EXPECT_EQ(row(4)->amount, 1.5);
  // The price is multiplied by the gas used, not by the gas limit of 21000: 10^15 in 18 decimals
  // is 0.001.
  EXPECT_EQ(row(4)->fee, 0.001);  // 2 x 10^10 x 50000
  EXPECT_EQ(unixSeconds(row(4)->txDt), 1620000004);
  EXPECT_EQ(row(4)->data, "abcd");
  EXPECT_EQ(nlohmann::json::parse(row(4)->body)["txreceipt_status"], "1");
  // An unreadable status, or an empty one beside an error, is stored as 0,
  // and the records after it are kept; an empty one without an error is a
  // transfer that went through.
  for (const auto& [n, status] : {std::pair{5, 0}, {3, 1}, {2, 0}, {1, 0}}) {
    SCOPED_TRACE(n);
    ASSERT_TRUE(row(n));
    EXPECT_EQ(row(n)->status, status);
  }

  // Status 0 is asked again and rebuilt; status 1 is left as stored.
  const auto storedDone = *row(4);
  bed_.personalizeDb->history().insertOrUpdate([&] {
    auto changed = storedDone;
    // A body that no explorer reply would produce serves as a mark: if it is still there after the
    // next run, the row was not written again.
    changed.body = "{\"kept\":true}";
    return changed;
  }());
  bed_.personalizeDb->history().insertOrUpdate([&] {
    auto changed = *row(1);
    changed.body = "{\"rebuilt\":false}";
    return changed;
  }());
  run({a_}, {coinRow(kEther, "ETH")});
  EXPECT_EQ(row(4)->body, "{\"kept\":true}");
  // Row 1 has status 0, so its mark must be gone, while row 4 with status 1 keeps its own.
  EXPECT_NE(row(1)->body, "{\"rebuilt\":false}");
}

TEST_F(HistoryUpdaterTest, TokenTransfersOfASixDecimalToken) {
  bed_.ethExplorer.addTokenTransfer(a_.ethAddress, kErcContract,
                                    tokenTransfer(1, "0x01", a_.ethAddress));
  run({a_}, {coinRow(kToken, "SIX", std::string(kErcContract).substr(2))});
  const auto rows = rowsOf(a_, kToken);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].txId, hashOf(501));
  EXPECT_EQ(rows[0].status, 1);
  EXPECT_EQ(rows[0].amount, 2.5);
  // The fee is paid in Ether and counts in 18 decimals, even though the amount above uses the 6 of
  // the token.
  EXPECT_EQ(rows[0].fee, 0.001);
  EXPECT_EQ(rows[0].data, "deprecated");

  // The query: the keys of a token-transfer query, the base URL's own
  // parameters kept, its "sort" replaced.
  bed_.context->ethereumExplorerUrl = bed_.ethExplorer.apiUrl("apikey=K%20Y&sort=asc");
  bed_.network.clearRequests();
  run({a_}, {coinRow(kToken, "SIX", std::string(kErcContract).substr(2))});
  const auto requests = bed_.network.requestsTo(testnet::EthExplorer::kApiPath);
  ASSERT_EQ(requests.size(), 1u);
  // The whole query is compared, so an extra or repeated key fails as well as a missing one.
  const std::multimap<std::string, std::string> expected = {{"apikey", "K Y"},
                                                            {"sort", "desc"},
                                                            {"module", "account"},
                                                            {"action", "tokentx"},
                                                            {"contractaddress", kErcContract},
                                                            {"address", a_.ethAddress},
                                                            {"page", "1"},
                                                            {"offset", "100"}};
  EXPECT_EQ(requests[0].query, expected);
  EXPECT_EQ(requests[0].header("User-Agent"), "zw-test");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
}

TEST(HistoryQuery, KeysAreSetInOrderAndTheUrlsOwnStayWhereTheyStand) {
  // "sort" exists and gets its new value in place; "module" and "address" are new and go to the
  // end in the order given. The fragment stays last, and the space in the value becomes %20.
  EXPECT_EQ(updater::withQuery("https://api.example/api?apikey=K&sort=asc#top",
                               {{"module", "account"}, {"sort", "desc"}, {"address", "0x a"}}),
            "https://api.example/api?apikey=K&sort=desc&module=account&address=0x%20a#top");
  EXPECT_EQ(updater::withQuery("https://api.example/api", {{"tag", "latest"}, {"offset", "100"}}),
            "https://api.example/api?tag=latest&offset=100");
  // Even with nothing to set, the query is read and written anew: %41 becomes A, the plus is read
  // as a space and written as %20, the empty part between the two ampersands goes, and c gains an
  // equals sign.
  EXPECT_EQ(updater::withQuery("https://api.example/api?a=%41+b&&c", {}),
            "https://api.example/api?a=A%20b&c=");
}

TEST_F(HistoryUpdaterTest, BitcoinAndUnknownCoinsAreNotAsked) {
  bed_.network.clearRequests();
  run({a_, b_}, {coinRow("020000000003", "BTC"), coinRow("990000000001", "X")});
  // No request of any kind is allowed, so these coins must be left out before an explorer is
  // chosen.
  EXPECT_TRUE(bed_.network.requests().empty());
}

TEST_F(HistoryUpdaterTest, ABodyThatDoesNotReadStoresNothingOfTheCall) {
  explorer_.addTransaction(a_.zorId, zorTx(1, a_.zorId, "0x01"));
  db::CoinInfoData broken = coinRow(kEther, "ETH");
  // Text that ends in the middle of a JSON array, so parsing the coin's body fails.
  broken.body = "[1,";
  // The readable coin comes first and has a transaction waiting, yet nothing of it may be stored.
  // Unlike a failed explorer reply, which makes the result false, an unreadable coin row throws.
  EXPECT_ANY_THROW(run({a_}, {coinRow(kZor, "ZOR"), broken}));
  EXPECT_TRUE(rowsOf(a_, kZor).empty());
}

TEST_F(HistoryUpdaterTest, SameCallsJoinOneRun) {
  // Both calls have to go through the same object for one to join the other's run.
  HistoryUpdater updater(bed_.context);
  explorer_.addTransaction(a_.zorId, zorTx(1, a_.zorId, "0x01"));
  // The delay keeps the first call waiting for its reply, so the second, with equal wallets and
  // coins, arrives while it runs.
  bed_.network.setReplyDelay(60ms);
  const std::vector<db::KeystoreData> wallets = {a_.row};
  const std::vector<db::CoinInfoData> coins = {coinRow(kZor, "ZOR")};
  auto first = std::async(std::launch::async, [&] { updater.updateHistories(wallets, coins); });
  auto second = std::async(std::launch::async, [&] { updater.updateHistories(wallets, coins); });
  first.get();
  second.get();
  // Two separate runs would have asked for the page twice. Both get() calls must have returned
  // before the requests are counted.
  EXPECT_EQ(bed_.network.requestsTo("/main/txs").size(), 1u);
  EXPECT_EQ(rowsOf(a_, kZor).size(), 1u);
}

}  // namespace
}  // namespace zw::net
