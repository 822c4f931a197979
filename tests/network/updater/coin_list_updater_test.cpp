// The coin-list and exchange-ratio updaters against the application service
// and the market-data service of the local test network.
#include "network/updater/coin_list_updater.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <string>
#include <vector>

#include "database/batch.h"
#include "keystore/support_currency.h"
#include "updater_test_bed.h"

namespace zw::net {
namespace {

using testing::coinRow;
using testing::kBitcoin;
using testing::kEther;
using testing::kZor;
using testing::UpdaterTestBed;
using testnet::AppService;
using testnet::Fault;
using testnet::MarketData;

// Same symbol as kZor but listed on network ETH with its own contract, so the two ZOR coins are
// separate rows told apart by currency id.
constexpr const char* kErcZor = "010000000003";
constexpr const char* kTokenA = "010000000101";
constexpr const char* kTokenB = "000000000202";

// The order matters: the tests expect both the returned list and the "ids" sent to the market-data
// service to follow it. Token A is given a market id here, token B is not, which is how the
// empty-id path gets covered.
nlohmann::json serviceCoins() {
  return nlohmann::json::array({
      AppService::coin(kZor, "ZOR", "ZOR"),
      AppService::coin(kErcZor, "ZOR", "ETH", "00000000000000000000000000000000000e0c20"),
      AppService::coin(kEther, "ETH", "ETH"),
      AppService::coin(kTokenA, "TKA", "ETH", "000000000000000000000000000000000000a0a0",
                       "token-a"),
      AppService::coin(kBitcoin, "BTC", "BTC"),
      AppService::coin(kTokenB, "TKB", "ZOR", "000000000000000000000000000000000000b0b0"),
  });
}

// gtest builds a new fixture for each test, so bed_ never carries rows or faults from one test to
// the next. Tests that loop over cases build a local bed per case for the same reason; SetUp does
// not touch that one, so they set coins and prices themselves.
class CoinListUpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    bed_.app.setCoins(serviceCoins());
    bed_.market.setPrice("zorvane", "zor", "USD", 0.5);
    bed_.market.setPrice("ethereum", "eth", "USD", 2000);
    bed_.market.setPrice("bitcoin", "btc", "USD", 40000);
    bed_.market.setPrice("token-a", "tka", "USD", 1.25);
  }

  // Reads the whole coin table, so comparing the map with an expected one also catches rows that
  // should be gone. The priority is dereferenced, so each stored row must have one.
  std::map<std::string, int64_t> priorities() const {
    std::map<std::string, int64_t> out;
    for (const auto& row : bed_.servicesDb->allCoinInfoList().get())
      out[row.currencyId] = *row.priority;
    return out;
  }
  // Keyed by market id rather than currency id, because coins such as the two ZOR ones share a
  // single price row.
  std::map<std::string, db::ExchangeRatioData> ratios() const {
    std::map<std::string, db::ExchangeRatioData> out;
    for (const auto& row : bed_.servicesDb->allExchangeRatio().get())
      out.emplace(row.marketCapId, row);
    return out;
  }
  // Seeds the table before an update runs, as if an earlier update or the user had left these rows
  // there.
  void store(const std::vector<db::CoinInfoData>& rows) {
    const auto db = bed_.servicesDb;
    db->batch([&](db::Batch& batch) { batch.insertOrUpdateAll(db->coinInfo(), rows); });
  }

  UpdaterTestBed bed_;
};

TEST_F(CoinListUpdaterTest, FirstUpdateShowsOnlyTheTwoZorCoins) {
  const auto coins = runCoinListUpdate(*bed_.context);

  // Must be an ASSERT: the loop below indexes order[i] for each returned coin, so a longer list
  // would read past its six entries.
  ASSERT_EQ(coins.size(), 6u);
  const std::vector<std::string> order = {kZor, kErcZor, kEther, kTokenA, kBitcoin, kTokenB};
  for (std::size_t i = 0; i < coins.size(); ++i) EXPECT_EQ(*coins[i].currencyId, order[i]);
  // With an empty table the ZOR coins take 0 and 1, and the others are numbered from 1000 in reply
  // order: ether 1000, token A 1001, bitcoin 1002, token B 1003.
  EXPECT_EQ(priorities(), (std::map<std::string, int64_t>{{kZor, 0},
                                                          {kErcZor, 1},
                                                          {kEther, 1000},
                                                          {kTokenA, 1001},
                                                          {kBitcoin, 1002},
                                                          {kTokenB, 1003}}));
  // All six rows are stored, but the selected list holds just the two with the low priorities; the
  // coins numbered from 1000 are left out.
  std::vector<std::string> shown;
  for (const auto& row : bed_.servicesDb->selectedCoinInfoList().get())
    shown.push_back(row.currencyId);
  EXPECT_EQ(shown, (std::vector<std::string>{kZor, kErcZor}));

  // Rows: symbol, network symbol, contract, and the record with its forced
  // exchange-rate id as body.
  const auto row = bed_.servicesDb->findCoinInfo(kTokenA).getSingle();
  EXPECT_EQ(row.symbol, "TKA");
  EXPECT_EQ(row.networkSymbol, "ETH");
  EXPECT_EQ(row.contract, "000000000000000000000000000000000000a0a0");
  // Both ZOR coins map to the same id, token A keeps the one the service gave, and token B, which
  // has none, gets an empty string rather than a missing field.
  const std::map<std::string, std::string> forced = {{kZor, "zorvane"},    {kErcZor, "zorvane"},
                                                     {kEther, "ethereum"}, {kBitcoin, "bitcoin"},
                                                     {kTokenA, "token-a"}, {kTokenB, ""}};
  for (const auto& [id, marketCap] : forced) {
    SCOPED_TRACE(id);
    const auto body = nlohmann::json::parse(bed_.servicesDb->findCoinInfo(id).getSingle().body);
    EXPECT_EQ(body["marketcap"], marketCap);
    EXPECT_EQ(body["currencyId"], id);
  }

  // The request: the common body with "cointype" empty.
  const auto requests = bed_.network.requestsTo(AppService::kCoinListPath);
  // Guards requests[0] below and also shows that one update asks for the coin list once.
  ASSERT_EQ(requests.size(), 1u);
  const auto sent = requests[0].json();
  EXPECT_EQ(sent["cointype"], "");
  EXPECT_EQ(sent["check_token"], "4820");
  EXPECT_EQ(sent["v_device_code"], "TESTCODE1");
}

TEST_F(CoinListUpdaterTest, UsersOrderCarriesOverAndTheZorCoinsComeBack) {
  // The ZOR coin starts at 1005 to show that a stored priority does not hold for it, while ether
  // at 2 and bitcoin at 1500 stand for the user's order. The last coin is absent from the
  // service's reply.
  store({coinRow(kZor, "ZOR", "", 1005), coinRow(kEther, "ETH", "", 2),
         coinRow(kBitcoin, "BTC", "", 1500), coinRow("010000000999", "OLD", "", 3)});
  bed_.servicesDb->exchangeRatio().insertOrUpdate(
      db::ExchangeRatioData("old-coin", "OLD", "OLD", "USD", R"({"id":"old-coin"})"));

  runCoinListUpdate(*bed_.context);

  // ZOR goes from 1005 back to 0, and ether and bitcoin keep 2 and 1500. Only coins without a
  // stored row draw new numbers, so token A gets 1000 and token B 1001, with no gap for bitcoin
  // between them. The old coin's row is gone.
  EXPECT_EQ(priorities(), (std::map<std::string, int64_t>{{kZor, 0},
                                                          {kErcZor, 1},
                                                          {kEther, 2},
                                                          {kTokenA, 1000},
                                                          {kBitcoin, 1500},
                                                          {kTokenB, 1001}}));
  EXPECT_EQ(ratios().count("old-coin"), 1u) << "prices of coins that left the list stay";
}

TEST_F(CoinListUpdaterTest, AnUnusableReplyLeavesTheCoinTableAsItWas) {
  // The fault is a function on the bed because the last case changes the context's URL instead of
  // injecting a reply.
  struct Case {
    const char* name;
    std::function<void(UpdaterTestBed&)> fault;
  };
  const Case cases[] = {
      {"status 500 page",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(AppService::kCoinListPath, Fault::httpStatus(500));
       }},
      {"status 503 with a coin list",
       [](UpdaterTestBed& bed) {
         // The body has a well-formed "service" list, so this case is about the status: a readable
         // body does not make an error reply usable.
         bed.network.injectFault(
             AppService::kCoinListPath,
             Fault{Fault::Kind::Answer,
                   testnet::Reply::json({{"service", nlohmann::json::array()}}, 503)});
       }},
      {"not JSON",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(AppService::kCoinListPath, Fault::rawBody("<html>"));
       }},
      {"service not a list",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(AppService::kCoinListPath,
                                 Fault::rawBody(R"({"service":"none"})"));
       }},
      {"no service",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(AppService::kCoinListPath, Fault::rawBody(R"({"coins":[]})"));
       }},
      {"a list at the top",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(AppService::kCoinListPath, Fault::rawBody("[]"));
       }},
      {"a coin of the wrong shape",
       [](UpdaterTestBed& bed) {
         // The list itself is fine here; the trouble is inside one coin, where a symbol is a
         // number instead of a string.
         bed.network.injectFault(AppService::kCoinListPath,
                                 Fault::rawBody(R"({"service":[{"dapp_symbol":7}]})"));
       }},
      {"no connection",
       [](UpdaterTestBed& bed) { bed.context->coinListUrl = "http://127.0.0.1:9/coinlist"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdaterTestBed bed;
    // Listed in the order allCoinInfoList() returns rows, since the check below compares vectors
    // and so covers order as well as content.
    const std::vector<db::CoinInfoData> before = {coinRow(kZor, "ZOR", "", 0),
                                                  coinRow(kEther, "ETH", "", 2),
                                                  coinRow(kTokenA, "TKA", "a0a0", 1001)};
    bed.servicesDb->batch(
        [&](db::Batch& batch) { batch.insertOrUpdateAll(bed.servicesDb->coinInfo(), before); });
    c.fault(bed);
    EXPECT_ANY_THROW(runCoinListUpdate(*bed.context));
    EXPECT_EQ(bed.servicesDb->allCoinInfoList().get(), before);
    // The failure ends the update before prices are requested.
    EXPECT_TRUE(bed.network.requestsTo(MarketData::kMarketsPath).empty());
  }
}

// Six listed coins give five ids: token B has no market id and drops out, while the two ZOR coins
// both contribute "zorvane".
TEST_F(CoinListUpdaterTest, PricesOfTheListedCoinsInTheDisplayCurrency) {
  struct Case {
    const char* locale;
    const char* currency;
  };
  // A locale whose currency is not supported asks in USD.
  const Case cases[] = {{"en_US", "USD"}, {"ko_KR", "KRW"}, {"de_CH", "USD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    UpdaterTestBed bed;
    bed.app.setCoins(serviceCoins());
    bed.market.setPrice("zorvane", "zor", c.currency, 0.5);
    bed.market.setPrice("ethereum", "eth", c.currency, 2000);
    const std::string locale = c.locale;
    // The locale is captured by value as a string, so the callback owns its copy however long the
    // context keeps it.
    bed.context->displayCurrency = [locale] { return keystore::supportCurrencyFor(locale); };

    runCoinListUpdate(*bed.context);

    const auto requests = bed.network.requestsTo(MarketData::kMarketsPath);
    ASSERT_EQ(requests.size(), 1u);
    const auto param = [&](const char* key) { return requests[0].query.find(key)->second; };
    EXPECT_EQ(param("vs_currency"), c.currency);
    // The empty id is left out, the duplicate stays, reply order is kept.
    EXPECT_EQ(param("ids"), "zorvane,zorvane,ethereum,token-a,bitcoin");
    EXPECT_EQ(param("order"), "market_cap_desc");
    EXPECT_EQ(param("per_page"), "250");
    EXPECT_EQ(param("page"), "1");
    EXPECT_EQ(param("sparkline"), "false");

    std::map<std::string, db::ExchangeRatioData> rows;
    for (const auto& row : bed.servicesDb->allExchangeRatio().get())
      rows.emplace(row.marketCapId, row);
    // Four different ids were requested, but only two have a price in this bed. An id the market
    // reply leaves out gets no row.
    ASSERT_EQ(rows.size(), 2u);
    const auto& eth = rows.at("ethereum");
    // The price was set under lower-case "eth", while the stored row carries the symbol in upper
    // case.
    EXPECT_EQ(eth.currencyCode, "ETH");
    EXPECT_EQ(eth.fromCurrencySymbol, "ETH");
    EXPECT_EQ(eth.toCurrencySymbol, c.currency);
    EXPECT_EQ(nlohmann::json::parse(eth.body)["current_price"], 2000);
  }
}

// An unreachable service or an error status is tolerated and the update still returns its coins; a
// 200 reply with unusable content throws. In both outcomes the coin table is already written and
// the old price row is untouched.
TEST_F(CoinListUpdaterTest, MarketDataTroubleKeepsTheOldPrices) {
  struct Case {
    const char* name;
    std::function<void(UpdaterTestBed&)> fault;
    bool fails;
  };
  const Case cases[] = {
      {"unreachable",
       [](UpdaterTestBed& bed) { bed.context->marketDataOrigin = "http://127.0.0.1:9"; }, false},
      {"status 429",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(MarketData::kMarketsPath, Fault::httpStatus(429));
       },
       false},
      // A 200 answer that is no list fails the call, after the coin table was rewritten.
      {"200 not a list",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(MarketData::kMarketsPath, Fault::rawBody(R"({"error":"x"})"));
       },
       true},
      {"200 item without id",
       [](UpdaterTestBed& bed) {
         bed.network.injectFault(MarketData::kMarketsPath, Fault::rawBody(R"([{"symbol":"eth"}])"));
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdaterTestBed bed;
    bed.app.setCoins(serviceCoins());
    // The price of 1500 differs from anything the update could fetch here, so an overwritten row
    // would show up in the final comparison.
    const db::ExchangeRatioData old("ethereum", "ETH", "ETH", "USD",
                                    R"({"id":"ethereum","current_price":1500})");
    bed.servicesDb->exchangeRatio().insertOrUpdate(old);
    c.fault(bed);
    if (c.fails) {
      EXPECT_ANY_THROW(runCoinListUpdate(*bed.context));
    } else {
      EXPECT_EQ(runCoinListUpdate(*bed.context).size(), 6u);
    }
    EXPECT_EQ(bed.servicesDb->allCoinInfoList().get().size(), 6u);
    // Comparing the full table shows both that the old row is unchanged and that no partial row
    // was added beside it.
    EXPECT_EQ(bed.servicesDb->allExchangeRatio().get(), std::vector<db::ExchangeRatioData>{old});
  }
}

TEST_F(CoinListUpdaterTest, UnusableRepliesSayWhichServiceFailedAndHow) {
  using Kind = ServiceReplyError::Kind;
  struct Case {
    const char* name;
    const char* path;
    Fault fault;
    Kind kind;
  };
  // Valid JSON of the wrong shape counts as malformed, while text that does not parse counts as
  // not JSON. The nested case belongs to the second group although its brackets balance: 80 arrays
  // inside the outer object go past the parser's depth limit.
  const Case cases[] = {
      {"coin list status 500", AppService::kCoinListPath, Fault::httpStatus(500),
       Kind::CoinListStatus},
      {"coin list without service", AppService::kCoinListPath, Fault::rawBody(R"({"coins":[]})"),
       Kind::CoinListMalformed},
      {"coin list not JSON", AppService::kCoinListPath, Fault::rawBody("<html>busy</html>"),
       Kind::CoinListNotJson},
      {"coin list cut short", AppService::kCoinListPath, Fault::rawBody(R"({"service":[{"curr)"),
       Kind::CoinListNotJson},
      {"coin list nested past the limit", AppService::kCoinListPath,
       Fault::rawBody(R"({"service":)" + std::string(80, '[') + std::string(80, ']') + "}"),
       Kind::CoinListNotJson},
      {"market reply not JSON", MarketData::kMarketsPath, Fault::rawBody("rate limited"),
       Kind::MarketDataNotJson},
      {"market reply not a list", MarketData::kMarketsPath, Fault::rawBody(R"({"error":"x"})"),
       Kind::MarketDataMalformed},
      {"market item without id", MarketData::kMarketsPath, Fault::rawBody(R"([{"symbol":"eth"}])"),
       Kind::MarketDataMalformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UpdaterTestBed bed;
    // The market-data cases need a good coin list first, otherwise the update would stop before
    // reaching the faulty reply.
    bed.app.setCoins(serviceCoins());
    bed.network.injectFault(c.path, c.fault);
    // Caught by hand because the kind has to be checked, not just the type. ADD_FAILURE does not
    // return, so the table check below still runs when nothing was thrown.
    try {
      runCoinListUpdate(*bed.context);
      ADD_FAILURE() << "no failure";
    } catch (const ServiceReplyError& e) {
      EXPECT_EQ(e.kind(), c.kind) << e.what();
    }
    // A coin list that could not be used leaves the table as it was.
    if (std::string_view(c.path) == AppService::kCoinListPath) {
      EXPECT_TRUE(bed.servicesDb->allCoinInfoList().get().empty());
    }
  }
}

TEST_F(CoinListUpdaterTest, OneUpdateAtATimeAndCallsMeanwhileJoinIt) {
  CoinListUpdater updater(bed_.context);
  // Keeps the first update in flight long enough for the second call to arrive; without the delay
  // it could finish first and the second call would start its own request.
  bed_.network.setReplyDelay(std::chrono::milliseconds(80));
  // std::launch::async matters: a deferred call would not run until get(), so the two updates
  // would follow one another instead of overlapping.
  auto first = std::async(std::launch::async, [&] { return updater.updateCoinList(); });
  auto second = std::async(std::launch::async, [&] { return updater.updateCoinList(); });
  EXPECT_EQ(first.get(), second.get());
  // One request to each service for two callers shows that the second call shared the running
  // update, not merely that both got equal lists.
  EXPECT_EQ(bed_.network.requestsTo(AppService::kCoinListPath).size(), 1u);
  EXPECT_EQ(bed_.network.requestsTo(MarketData::kMarketsPath).size(), 1u);
  // Once it has finished, the next call asks again.
  updater.updateCoinList();
  // The count is cumulative: one request from the joined pair and one from this later call, so a
  // finished result is not reused.
  EXPECT_EQ(bed_.network.requestsTo(AppService::kCoinListPath).size(), 2u);
}

}  // namespace
}  // namespace zw::net
