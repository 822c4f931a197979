// The coin-list look-ups of the history detail, the send sheet and a page's
// send request, against a services database the test seeds.
#include "services/history_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "bridge/tasks.h"
#include "database/db_config.h"
#include "services/web_page_service.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;

// Seeds a services database with a network coin and a token that has a contract, then looks them
// up through HistoryService and WebPageService. Each row carries its id and symbol both as fields
// and in a JSON body, and a missing contract becomes an empty string in that body. The fixture
// installs the database before a test body runs; wallets are added only by the test that needs
// them. Look-ups are awaited, and teardown lets background tasks finish while the database is
// still held.
db::CoinInfoData coinRowOf(const std::string& id, const std::string& symbol,
                           std::optional<std::string> contract) {
  const nlohmann::ordered_json body = {
      {"currencyId", id}, {"dapp_symbol", symbol}, {"contract", contract.value_or("")}};
  return db::CoinInfoData(id, symbol, "ZOR", std::move(contract), 0, body.dump());
}

class CoinLookUpTest : public ::testing::Test {
 protected:
  CoinLookUpTest() : services_(std::make_shared<db::ServicesDb>()) {
    db::setServiceDb(services_);
    services_->coinInfo().insertOrUpdate(coinRowOf("000000000001", "ZOR", std::nullopt));
    services_->coinInfo().insertOrUpdate(
        coinRowOf("000000000101", "ZUSD", "00000000000000000d3e10"));
  }
  // A destructor's body runs before the members are destroyed, so tasks still running can use the
  // environment and the database until they are done.
  ~CoinLookUpTest() override { bridge::Tasks::waitForIdle(); }

  // Declared before services_, so the environment exists when the constructor makes the database
  // and goes away after the fixture's pointer to it.
  apptest::AppEnvironment env_;
  std::shared_ptr<db::ServicesDb> services_;
};

TEST_F(CoinLookUpTest, TheNetworkCoinOfAChainIsReadOrKnowsOnlyItsIdentifier) {
  const struct {
    const char* currencyId;
    const char* networkId;
    const char* symbol;  // "" for a coin the list does not hold
  } cases[] = {
      {"000000000101", "000000000001", "ZOR"},
      {"000000000001", "000000000001", "ZOR"},
      {"010000000003", "010000000002", ""},
      {"020000000003", "020000000003", ""},
      {"990000000001", "990000000001", ""},
  };
  for (const auto& c : cases) {
    // The result stays within the chain given by the leading digits: 000000000101 gives
    // 000000000001 and 010000000003 gives 010000000002. An id of an unknown chain, 990000000001,
    // comes back unchanged.
    EXPECT_EQ(HistoryService::networkCoinId(c.currencyId), c.networkId) << c.currencyId;
    const data::CoinServiceInfo coin = await(HistoryService::networkCoin(c.currencyId));
    // The identifier is filled in even when the list has no such coin; an absent symbol then reads
    // as "".
    EXPECT_EQ(coin.currencyId, std::optional<std::string>(c.networkId)) << c.currencyId;
    EXPECT_EQ(coin.dappSymbol.value_or(""), c.symbol) << c.currencyId;
  }
}

TEST_F(CoinLookUpTest, ATokenCoinIsFoundByItsContract) {
  const auto token = await(HistoryService::tokenCoin("00000000000000000d3e10"));
  ASSERT_TRUE(token);
  EXPECT_EQ(token->currencyId, std::optional<std::string>("000000000101"));
  // Differs from the seeded contract in its last digit only, so a near match must find nothing.
  EXPECT_FALSE(await(HistoryService::tokenCoin("00000000000000000d3e11")));
}

TEST_F(CoinLookUpTest, APagesSendRequestGetsWhatTheListHolds) {
  auto rows = await(WebPageService::sendRows(std::string("000000000001"), "000000000101"));
  ASSERT_TRUE(rows.networkCoin);
  EXPECT_EQ(rows.networkCoin->currencyId, "000000000001");
  ASSERT_TRUE(rows.coin);
  EXPECT_EQ(rows.coin->currencyId, "000000000101");
  // No wallet has been stored yet, and the coins are still returned without one.
  EXPECT_FALSE(rows.keystore);

  // Wallet 2 goes in before wallet 1, so getting "a" below cannot come from insertion order.
  services_->keystore().insertOrUpdate(db::KeystoreData("b", 2, "{\"pubHash\":\"b\"}"));
  services_->keystore().insertOrUpdate(db::KeystoreData("a", 1, "{\"pubHash\":\"a\"}"));
  // No network coin is named and 010000000003 was not seeded, so both coins stay empty; the wallet
  // is returned regardless.
  rows = await(WebPageService::sendRows(std::nullopt, "010000000003"));
  EXPECT_FALSE(rows.networkCoin);
  EXPECT_FALSE(rows.coin);
  ASSERT_TRUE(rows.keystore);
  EXPECT_EQ(rows.keystore->pubHash, "a");  // the first of the list
}

}  // namespace
}  // namespace zw::services
