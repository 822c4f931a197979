// The wallet data service against databases the test seeds: what its
// watches deliver and on which thread, that a write reaches them, that an
// ended watch delivers nothing more, and its reads and writes of the coin
// list and the run's memory.
#include "services/wallet_data_service.h"

#include <gtest/gtest.h>

#include <QThread>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/tasks.h"
#include "database/db_config.h"
#include "support/app_test_support.h"

namespace zw::services {
namespace {

using apptest::await;
using apptest::waitUntil;
using namespace std::chrono_literals;

// Builds a coin row in which only the id and the priority matter. The name is derived from the id,
// so "000000000002" is called "C000000000002".
db::CoinInfoData coinRow(const std::string& id, int64_t priority) {
  return db::CoinInfoData(id, "C" + id, "ZOR", std::nullopt, priority, "{}");
}

// Gives each test three databases of its own and makes them the configured ones before the first
// service call. The pointers are kept so that a test can write behind the service's back and see
// whether a watch notices.
class WalletDataServiceTest : public ::testing::Test {
 protected:
  WalletDataServiceTest()
      : services_(std::make_shared<db::ServicesDb>()),
        personal_(std::make_shared<db::PersonalizeDb>()),
        memory_(std::make_shared<db::MemoryDb>()) {
    db::setServiceDb(services_);
    db::setPersonalizeDb(personal_);
    db::setMemoryDb(memory_);
  }
  // This body runs before the members are destroyed, so context_ and the databases still exist
  // while background work ends. The work is awaited first, since it may leave events behind for
  // settleEvents to deal with.
  ~WalletDataServiceTest() override {
    bridge::Tasks::waitForIdle();
    apptest::settleEvents();
  }

  apptest::AppEnvironment env_;
  std::shared_ptr<db::ServicesDb> services_;
  std::shared_ptr<db::PersonalizeDb> personal_;
  std::shared_ptr<db::MemoryDb> memory_;
  // Belongs to the thread that runs the test, which makes that thread the one where deliveries are
  // expected. Declared last, it is destroyed before the databases.
  QObject context_;
};

TEST_F(WalletDataServiceTest, AWatchDeliversOnTheContextThreadAndFollowsWritesUntilItEnds) {
  std::vector<std::vector<db::HistoryData>> seen;
  std::vector<QThread*> threads;
  auto watch = WalletDataService::watchHistories(
      &context_, "hash", "000000000001", 2, [&](const std::vector<db::HistoryData>& rows) {
        seen.push_back(rows);
        threads.push_back(QThread::currentThread());
      });
  // The first delivery comes without a write and shows the state at the start, here no rows.
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  EXPECT_TRUE(seen.back().empty());

  // Newest first, at most the limit, only the wallet's rows in the coin.
  for (int i = 1; i <= 3; ++i) {
    // The times are 1001, 1002 and 1003 seconds, so tx3 is the newest and tx1 is the one cut off
    // by the limit of 2.
    personal_->history().insertOrUpdate(db::HistoryData(
        "hash", "000000000001", "tx" + std::to_string(i), 1, "from", std::nullopt, 1.0, 0.0,
        db::DateTime(std::chrono::seconds(1000 + i)), std::nullopt, "{}"));
  }
  // At 5000 seconds this row would head the list if the wallet's hash were not part of the filter.
  personal_->history().insertOrUpdate(db::HistoryData("other", "000000000001", "tx9", 1, "from",
                                                      std::nullopt, 1.0, 0.0,
                                                      db::DateTime(std::chrono::seconds(5000)),
                                                      std::nullopt, "{}"));
  // Waits for the final content and not for a number of deliveries, because the four writes may be
  // reported one by one or together.
  ASSERT_TRUE(waitUntil([&] {
    return !seen.back().empty() && seen.back().size() == 2 && seen.back()[0].txId == "tx3";
  }));
  EXPECT_EQ(seen.back()[1].txId, "tx2");
  for (QThread* thread : threads) EXPECT_EQ(thread, context_.thread());

  watch.cancel();
  // Counted after the cancel, so what was delivered up to then does not matter.
  const size_t before = seen.size();
  personal_->history().deleteAll();
  // That nothing arrives can only be observed over a span of time, so a late delivery gets 100 ms
  // to show itself.
  apptest::spin(100ms);
  EXPECT_EQ(seen.size(), before);
}

TEST_F(WalletDataServiceTest, OneRowWatchesDeliverTheRowOrNothing) {
  // The outer optional says whether the watch has delivered, the inner one whether the row exists.
  // A delivered "no row" is thus different from no delivery yet.
  std::optional<std::optional<db::BalanceData>> balance;
  std::optional<std::optional<db::ExchangeRatioData>> ratio;
  auto balanceWatch = WalletDataService::watchBalance(
      &context_, "hash", "000000000001",
      [&](const std::optional<db::BalanceData>& row) { balance = row; });
  auto ratioWatch = WalletDataService::watchExchangeRatio(
      &context_, "zor-market", "KRW",
      [&](const std::optional<db::ExchangeRatioData>& row) { ratio = row; });
  ASSERT_TRUE(waitUntil([&] { return balance && ratio; }));
  EXPECT_FALSE(*balance);
  EXPECT_FALSE(*ratio);

  personal_->balance().insertOrUpdate(
      db::BalanceData("hash", "000000000001", 2.5, 0.0, 0.0, 0.0, "{}"));
  // A price in another currency is not the one asked for.
  services_->exchangeRatio().insertOrUpdate(
      db::ExchangeRatioData("zor-market", "USD", "ZOR", "USD", "{}"));
  services_->exchangeRatio().insertOrUpdate(
      db::ExchangeRatioData("zor-market", "KRW", "ZOR", "KRW", "{}"));
  // Both outer optionals are filled by now, so this waits for the inner ones, that is for the rows
  // themselves.
  ASSERT_TRUE(waitUntil([&] { return *balance && *ratio; }));
  EXPECT_EQ((*balance)->balance, 2.5);
  EXPECT_EQ((*ratio)->toCurrencySymbol, "KRW");
}

TEST_F(WalletDataServiceTest, TheRunsMemoryIsStoredAndRemovedThroughItsWatch) {
  std::vector<std::optional<std::string>> seen;
  auto watch = WalletDataService::watchInstantValue(
      &context_, "wallet_list_selected",
      [&](const std::optional<std::string>& value) { seen.push_back(value); });
  ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
  // A key never set is delivered as an empty value, so a watcher can tell it from an empty string.
  EXPECT_EQ(seen.back(), std::nullopt);

  await(WalletDataService::setInstantValue("wallet_list_selected", "3"));
  ASSERT_TRUE(waitUntil([&] { return seen.back() == std::optional<std::string>("3"); }));
  // Passing no value removes the entry. The wait above has already seen "3" as the last value, so
  // the next wait cannot be met by the empty value from the start.
  await(WalletDataService::setInstantValue("wallet_list_selected", std::nullopt));
  ASSERT_TRUE(waitUntil([&] { return seen.back() == std::nullopt; }));
  // Asks the database directly, to show that the entry is gone and not just reported as empty by
  // the watch.
  EXPECT_FALSE(memory_->getInstantValue(std::string("wallet_list_selected")).getSingleOrNull());
}

TEST_F(WalletDataServiceTest, TheCoinListIsReadSplitAndStoredInPriorityOrder) {
  // Stored with priority 1 before the coin with 0, so the order read back must come from the
  // priority. The coin with 1000 lands in the second list.
  services_->coinInfo().insertOrUpdate(coinRow("000000000002", 1));
  services_->coinInfo().insertOrUpdate(coinRow("000000000001", 0));
  services_->coinInfo().insertOrUpdate(coinRow("000000000003", 1000));

  const auto lists = await(WalletDataService::coinLists());
  ASSERT_EQ(lists.shown.size(), 2u);
  EXPECT_EQ(lists.shown[0].currencyId, "000000000001");
  EXPECT_EQ(lists.shown[1].currencyId, "000000000002");
  ASSERT_EQ(lists.others.size(), 1u);
  EXPECT_EQ(lists.others[0].currencyId, "000000000003");

  // The editor moved the third coin to the front and hid the first.
  std::vector<db::CoinInfoData> rows{coinRow("000000000003", 0), coinRow("000000000002", 1),
                                     coinRow("000000000001", 1000)};
  // The ids are the same as before, so the rows are replaced and the two lists together still hold
  // three coins.
  await(WalletDataService::storeCoins(rows));
  const auto stored = await(WalletDataService::coinLists());
  ASSERT_EQ(stored.shown.size(), 2u);
  EXPECT_EQ(stored.shown[0].currencyId, "000000000003");
  ASSERT_EQ(stored.others.size(), 1u);
  EXPECT_EQ(stored.others[0].currencyId, "000000000001");

  EXPECT_EQ(await(WalletDataService::findCoin("000000000002"))->priority, 1);
  EXPECT_FALSE(await(WalletDataService::findCoin("000000000009")));
}

TEST_F(WalletDataServiceTest, WithoutAConfigurationEveryCallFailsAsNotInitialized) {
  // Takes the configuration away but not the databases, which the fixture's pointers keep alive.
  // The next test's constructor configures its own.
  db::setServiceDb(nullptr);
  db::setPersonalizeDb(nullptr);
  db::setMemoryDb(nullptr);
  const auto noRows = [](const auto&) {};
  // The watches throw from the call itself, with nothing awaited, whereas coinLists below is
  // tested through the await.
  EXPECT_THROW(WalletDataService::watchKeystores(&context_, noRows), std::runtime_error);
  EXPECT_THROW(WalletDataService::watchBalances(&context_, noRows), std::runtime_error);
  EXPECT_THROW(WalletDataService::watchInstantValue(&context_, "k", noRows), std::runtime_error);
  try {
    await(WalletDataService::coinLists());
    FAIL() << "read without a configuration";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "not initialized.");
  }
}

}  // namespace
}  // namespace zw::services
