/*
 * Writes coin, keystore and exchange ratio rows through insertOrUpdate or a batch and checks what
 * the named queries of ServicesDb give back. The tests expect to start from empty tables, so the
 * expected lists are the complete contents. A query is read at once with get, getSingle or
 * getSingleOrNull, or watched with a Recorder. In the watching tests waitFor has to succeed before
 * last is read, and a write follows only after the first delivery, so that the second one can be
 * put down to that write.
 */
#include "data/coin_service_info.h"
#include "database/services_db.h"
#include "db_test_support.h"

namespace zw::db {
namespace {

using testing::DbTest;

class ServicesDbTest : public DbTest {};

// Only the id and the priority vary between coins; the symbol is the id with S in front, so
// coin("5", 5) has the symbol S5.
CoinInfoData coin(const std::string& id, std::optional<int64_t> priority) {
  return CoinInfoData(id, "S" + id, "ZOR", std::nullopt, priority, "{}");
}

// Keeps the order of the rows, so comparing the result with a vector checks the sorting too.
std::vector<std::string> ids(const std::vector<CoinInfoData>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r.currencyId);
  return out;
}

TEST_F(ServicesDbTest, LatestKeystorePriorityIsNullOnAnEmptyTable) {
  ServicesDb db;
  // The query gives one row holding null rather than no row, as an SQL aggregate does over an
  // empty table. The size is asserted first because empty[0] needs that row.
  const auto empty = db.latestKeystorePriority().get();
  ASSERT_EQ(empty.size(), 1u);
  EXPECT_EQ(empty[0], std::nullopt);
  // Written in the opposite order to the one expected below, so the list a, b cannot be mere
  // insertion order.
  db.keystore().insertOrUpdate(KeystoreData("b", 1, "{}"));
  db.keystore().insertOrUpdate(KeystoreData("a", 0, "{}"));
  EXPECT_EQ(db.latestKeystorePriority().getSingle(), 1);
  std::vector<std::string> order;
  for (const auto& k : db.allKeystoreList().get()) order.push_back(k.pubHash);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
}

TEST_F(ServicesDbTest, PriorityDecidesWhichListACoinIsIn) {
  ServicesDb db;
  // The priorities sit on both sides of the limits: -1 and 0 at the lower end, 999 and 1000 at the
  // upper. The coin without a priority is stored with 1000.
  for (const auto& c : {coin("999", 999), coin("1000", 1000), coin("m1", -1), coin("0", 0),
                        coin("none", std::nullopt), coin("5", 5)}) {
    db.coinInfo().insertOrUpdate(c);
  }
  EXPECT_EQ(ids(db.selectedCoinInfoList().get()), (std::vector<std::string>{"0", "5", "999"}));
  // Both rows hold 1000, so their order is a tie and is not checked. The coin m1 is in neither
  // list: three selected and two unselected leave one of the six, which appears in the full list,
  // at the front because -1 is lowest.
  const auto unselected = ids(db.unselectedCoinInfoList().get());
  EXPECT_EQ(unselected.size(), 2u);
  EXPECT_EQ(std::count(unselected.begin(), unselected.end(), "1000"), 1);
  EXPECT_EQ(std::count(unselected.begin(), unselected.end(), "none"), 1);
  const auto all = ids(db.allCoinInfoList().get());
  EXPECT_EQ(all.size(), 6u);
  EXPECT_EQ(all.front(), "m1");
}

TEST_F(ServicesDbTest, CoinsAreFoundByIdOrContract) {
  ServicesDb db;
  // The id, symbol and type can be dereferenced because this JSON supplies them. The contract is
  // passed on as an optional, since the network coin below has none.
  const auto token = data::CoinServiceInfo::fromJson(zw::Json::parse(
      R"({"currencyId":"000000010001","contract":"0xAb12","dapp_symbol":"TKN","dapp_type":"ZOR"})"));
  db.coinInfo().insertOrUpdate(CoinInfoData(*token.currencyId, *token.dappSymbol, *token.dappType,
                                            token.contract, 1, token.toJson().dump()));
  const auto network = data::CoinServiceInfo::fromJson(
      zw::Json::parse(R"({"currencyId":"000000000001","dapp_symbol":"ZOR","dapp_type":"ZOR"})"));
  db.coinInfo().insertOrUpdate(CoinInfoData(*network.currencyId, *network.dappSymbol,
                                            *network.dappType, network.contract, 0,
                                            network.toJson().dump()));

  // The JSON has the contract as 0xAb12 and the search text has no 0x; the token must be found all
  // the same.
  const auto found = db.findCoinInfoByContract("Ab12").getSingle();
  EXPECT_EQ(found.currencyId, "000000010001");
  EXPECT_TRUE(data::hasContract(found.contract));
  EXPECT_FALSE(data::hasContract(db.findCoinInfo("000000000001").getSingle().contract));
  EXPECT_EQ(data::CoinServiceInfo::fromJson(zw::Json::parse(found.body)), token);
  // A null contract matches no row, not even the network coin stored without one. On no match
  // getSingleOrNull gives null where getSingle throws.
  EXPECT_EQ(db.findCoinInfoByContract(std::nullopt).getSingleOrNull(), std::nullopt);
  EXPECT_THROW(db.findCoinInfoByContract(std::nullopt).getSingle(), RowCountError);
  EXPECT_EQ(db.findCoinInfo("nothing").getSingleOrNull(), std::nullopt);
  EXPECT_THROW(db.findCoinInfo("nothing").getSingle(), RowCountError);
}

TEST_F(ServicesDbTest, OneExchangeRatioRowPerCurrencyPair) {
  ServicesDb db;
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("zorvane", "ZOR", "ZOR", "USD", "{1}"));
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("zorvane", "ZOR", "ZOR", "KRW", "{2}"));
  // Has the currencies of the first row under another market id, so it takes that row's place:
  // three writes leave two rows.
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("zorvane-2", "ZOR", "ZOR", "USD", "{3}"));
  const auto all = db.allExchangeRatio().get();
  ASSERT_EQ(all.size(), 2u);
  const auto usd = db.findExchangeRatio("zorvane-2").getSingle();
  EXPECT_EQ(usd, ExchangeRatioData("zorvane-2", "ZOR", "ZOR", "USD", "{3}"));
  // Only the KRW row still carries this id, because zorvane-2 took over the USD one.
  EXPECT_EQ(db.findExchangeRatio("zorvane").getSingle().toCurrencySymbol, "KRW");
}

TEST_F(ServicesDbTest, AMarketPricedInTwoCurrenciesIsFoundInEach) {
  // A wallet that ran in English and then in Korean: the older row comes
  // first, so only asking for the currency finds the right one.
  ServicesDb db;
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("ethereum", "ETH", "ETH", "USD", "{1}"));
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("ethereum", "ETH", "ETH", "KRW", "{2}"));
  // A null body means that no row is expected: a known market in an unpriced currency, and an
  // unknown market.
  const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> table = {
      {"ethereum", "KRW", "{2}"},
      {"ethereum", "USD", "{1}"},
      {"ethereum", "EUR", std::nullopt},
      {"bitcoin", "KRW", std::nullopt},
  };
  for (const auto& [market, currency, body] : table) {
    const auto row = db.findExchangeRatioIn(market, currency).getSingleOrNull();
    EXPECT_EQ(row ? std::optional<std::string>(row->body) : std::nullopt, body)
        << market << " in " << currency;
  }
  testing::Recorder<std::optional<ExchangeRatioData>> seen;
  auto sub = db.findExchangeRatioIn("ethereum", "KRW")
                 .watchSingleOrNull(inlineExecutor(), seen.onData(), seen.onError());
  ASSERT_TRUE(seen.waitFor(1));
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("ethereum", "ETH", "ETH", "KRW", "{3}"));
  ASSERT_TRUE(seen.waitFor(2));
  // There are two layers of optional: the outer one is empty when an error was delivered, the
  // inner one when the query found no row.
  ASSERT_TRUE(seen.last().value && *seen.last().value);
  EXPECT_EQ((*seen.last().value)->body, "{3}");
}

TEST_F(ServicesDbTest, AWatchedMissingRatioIsAnErrorUntilItIsWritten) {
  ServicesDb db;
  testing::Recorder<ExchangeRatioData> seen;
  auto sub = db.findExchangeRatio("zorvane").watchSingle(inlineExecutor(), seen.onData(),
                                                         seen.onError());
  // With no row to give, watchSingle delivers an error, and waitFor counts it like a value. The
  // watch survives the error, so the write below produces the second event.
  ASSERT_TRUE(seen.waitFor(1));
  EXPECT_FALSE(seen.last().value.has_value());
  EXPECT_NE(seen.last().error.find("exactly one"), std::string::npos);
  db.exchangeRatio().insertOrUpdate(ExchangeRatioData("zorvane", "ZOR", "ZOR", "USD", "{}"));
  ASSERT_TRUE(seen.waitFor(2));
  ASSERT_TRUE(seen.last().value.has_value());
  EXPECT_EQ(seen.last().value->marketCapId, "zorvane");
}

TEST_F(ServicesDbTest, TheCoinListUpdaterReplacesTheListInTwoBatches) {
  ServicesDb db;
  db.coinInfo().insertOrUpdate(coin("old", 2));
  db.coinInfo().insertOrUpdate(CoinInfoData("kept", "K", "ZOR", "cc", 0, "{}"));
  db.coinInfo().insertOrUpdate(coin("ignored", 9));
  // The service knows neither contract nor priority for kept. A null in an upserted row counts as
  // not supplied, so cc and 0 stay while the symbol becomes K2 and the body {new}.
  const std::vector<CoinInfoData> fromService = {
      CoinInfoData("kept", "K2", "ZOR", std::nullopt, std::nullopt, "{new}"), coin("new", 1000)};
  // Only coins absent from the new list are deleted. Deleting kept here as well would lose its
  // contract and priority, because the second batch would then insert it as a new row.
  db.batch([&](Batch& b) {
    b.deleteRow(db.coinInfo(), coin("old", 2));
    b.deleteRow(db.coinInfo(), coin("ignored", 9));
  });
  db.batch([&](Batch& b) { b.insertOrUpdateAll(db.coinInfo(), fromService); });
  EXPECT_EQ(ids(db.allCoinInfoList().get()), (std::vector<std::string>{"kept", "new"}));
  EXPECT_EQ(db.findCoinInfo("kept").getSingle(), CoinInfoData("kept", "K2", "ZOR", "cc", 0, "{new}"));
  // The result is the number of rows removed, so a table that was already empty gives 0.
  EXPECT_EQ(db.keystore().deleteAll(), 0);
  EXPECT_EQ(db.coinInfo().deleteAll(), 2);
}

}  // namespace
}  // namespace zw::db
