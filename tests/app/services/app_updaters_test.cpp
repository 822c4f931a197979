// What a refresh the person asked for goes by to say that a balance source
// failed: a wallet and coin it asks for with no stored row, and no more than
// that (Bitcoin is asked for on the main network only).
#include "services/app_updaters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/app_config.h"

namespace zw::services {
namespace {

// Feeds missesAskedBalance a table of wallets, coins and stored balance pairs, and expects true as
// soon as one pair that would be asked for has no row. The inputs are built in memory, but the
// current network is process-wide state that every case sets through config before the call. The
// fixture therefore remembers the network it found and puts it back.
constexpr const char* kZor = "000000000001";
constexpr const char* kEther = "010000000002";
constexpr const char* kBitcoin = "020000000003";
constexpr const char* kUnknownFamily = "990000000009";

// Rows differ by the id and the symbol made from it; the other values are the same for every coin.
db::CoinInfoData coinRow(const std::string& id) {
  return db::CoinInfoData(id, "C" + id, "ZOR", std::nullopt, 1, "{}");
}

class MissesAskedBalanceTest : public ::testing::Test {
 protected:
  // The fixture is destroyed even when an expectation fails, so the last case's network does not
  // leak into later tests.
  ~MissesAskedBalanceTest() override { config::setNetwork(before_); }
  // Read while the fixture is built, which is before the test body first changes the network.
  const Network before_ = config::network();
};

TEST_F(MissesAskedBalanceTest, APairAskedForWithoutARowIsMissingAndNothingElse) {
  // Two wallets mean two rows for each coin asked: {kZor, kEther} needs four, so a case storing
  // three of them is missing one.
  const std::vector<db::KeystoreData> wallets{{"hashA", 1, "{}"}, {"hashB", 2, "{}"}};
  // Each stored pair is "currency/wallet".
  struct Case {
    const char* what;
    Network network;
    std::vector<const char*> coins;
    std::vector<std::pair<const char*, const char*>> stored;
    bool missing;
  };
  // Rows must be matched by pair, not counted: with "hashA" and "hashC" stored for kZor there are
  // two rows for two wallets, yet "hashB" has none and the answer is true. With no coins there is
  // no pair to miss, so the answer is false.
  const Case cases[] = {
      {"every pair stored", Network::MAIN_NET, {kZor, kEther, kBitcoin},
       {{kZor, "hashA"}, {kZor, "hashB"}, {kEther, "hashA"}, {kEther, "hashB"},
        {kBitcoin, "hashA"}, {kBitcoin, "hashB"}},
       false},
      {"the first wallet's first coin missing", Network::MAIN_NET, {kZor, kEther},
       {{kZor, "hashB"}, {kEther, "hashA"}, {kEther, "hashB"}},
       true},
      {"the second wallet's last coin missing", Network::MAIN_NET, {kZor, kEther},
       {{kZor, "hashA"}, {kZor, "hashB"}, {kEther, "hashA"}},
       true},
      {"Bitcoin missing on the main network", Network::MAIN_NET, {kZor, kBitcoin},
       {{kZor, "hashA"}, {kZor, "hashB"}, {kBitcoin, "hashA"}},
       true},
      {"Bitcoin is not asked on the test network", Network::TEST_NET, {kZor, kBitcoin},
       {{kZor, "hashA"}, {kZor, "hashB"}},
       false},
      {"nor on the development network", Network::DEV_NET, {kBitcoin, kEther},
       {{kEther, "hashA"}, {kEther, "hashB"}},
       false},
      {"a zorvane pair missing on the test network", Network::TEST_NET, {kZor, kBitcoin},
       {{kZor, "hashA"}},
       true},
      {"a coin of no known chain is not asked", Network::MAIN_NET, {kUnknownFamily, kZor},
       {{kZor, "hashA"}, {kZor, "hashB"}},
       false},
      {"a row of another wallet does not count", Network::MAIN_NET, {kZor},
       {{kZor, "hashA"}, {kZor, "hashC"}},
       true},
      {"no coin asked", Network::MAIN_NET, {}, {}, false},
  };
  for (const Case& c : cases) {
    // All cases share one expectation line, so the trace is what names the failing case.
    SCOPED_TRACE(c.what);
    config::setNetwork(c.network);
    std::vector<db::CoinInfoData> coins;
    for (const char* id : c.coins) coins.push_back(coinRow(id));
    net::BalanceMap stored;
    for (const auto& [currency, hash] : c.stored) {
      // The key takes the currency first while the row takes the wallet hash first; both are
      // strings, so the compiler would not notice a swap.
      stored.put(net::BalanceMap::keyOf(currency, hash),
                 db::BalanceData(hash, currency, 1.0, 0.0, 0.0, 0.0, "{}"));
    }
    EXPECT_EQ(missesAskedBalance(stored, wallets, coins), c.missing);
  }
}

}  // namespace
}  // namespace zw::services
