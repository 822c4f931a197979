// The home screen's controllers against databases seeded by the test: what
// a write to a watched table changes on screen, the filter, the expanded
// card, the coin order editor's moves and what its save stores.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cstdio>

#include "bridge/tasks.h"
#include "database/db_config.h"
#include "home/coin_order_controller.h"
#include "home/coin_text.h"
#include "home/wallet_coin_order_edit.h"
#include "home/wallet_detail_controller.h"
#include "home/wallet_list_controller.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_list_view.h"
#include "home/wallet_main_controller.h"
#include "home_test_support.h"
#include "keystore/support_currency.h"
#include "support/app_test_support.h"

namespace zw::home {
namespace {

using apptest::waitUntil;
using testing::balanceRow;
using testing::coinOf;
using testing::keystoreRow;
using testing::ratioRow;
using testing::walletOf;

// The first two digits go with the chain the tests give each coin: 00 with ZOR, 01 with ETH, 02
// with BTC. kZor and kErcZor both get the symbol ZOR, so the symbol alone does not tell them
// apart.
constexpr const char* kZor = "000000000001";
constexpr const char* kToken = "000000000101";
constexpr const char* kEther = "010000000002";
constexpr const char* kErcZor = "010000000003";
constexpr const char* kBitcoin = "020000000003";

// The market key is built from the symbol, so "ZOR" gives "ZOR-market". A price row has to use
// that same key to be found for the coin, and two coins with one symbol share a price.
nlohmann::ordered_json coinJson(const std::string& id, const std::string& symbol,
                                const std::string& chain, const std::string& contract = "") {
  return {{"currencyId", id},         {"dapp_symbol", symbol},           {"dapp_type", chain},
          {"name", symbol + " coin"}, {"marketcap", symbol + "-market"}, {"contract", contract}};
}

// Holds the databases that the controllers under test read. They are members of the fixture, so
// controllers made inside a test body are gone before the databases are.
class HomeControllersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useEnglish();
    // Read after the language is set and kept for the whole test. A test that switches the locale
    // later has to spell out its currency, as the Korean one does with KRW.
    currency_ = QString::fromStdString(keystore::supportCurrency());
  }
  // Background tasks may still be using the databases when a test body ends. The fixture's members
  // are destroyed after TearDown, so the wait has to be here.
  void TearDown() override { bridge::Tasks::waitForIdle(); }

  // Each coin is a write of its own, so a controller that is already subscribed may see the list
  // grow step by step. The number beside a coin is its priority: the tests use 0 upwards for shown
  // coins and 1000 upwards for hidden ones.
  void storeCoins(const std::vector<std::pair<nlohmann::ordered_json, int64_t>>& coins) {
    for (const auto& [json, priority] : coins) {
      dbs_.services->coinInfo().insertOrUpdate(coin_text::rowOf(coinOf(json), priority));
    }
  }
  void storeFourCoins() {
    storeCoins({{coinJson(kZor, "ZOR", "ZOR"), 0},
                {coinJson(kToken, "ZUSD", "ZOR", "00000000000000000d3e10"), 1},
                {coinJson(kEther, "ETH", "ETH"), 2},
                {coinJson(kBitcoin, "BTC", "BTC"), 3}});
  }
  static std::vector<std::string> idsOf(const std::vector<data::CoinServiceInfo>& coins) {
    std::vector<std::string> ids;
    // A coin without an id becomes an empty string instead of being skipped, so positions in the
    // result still match the list.
    for (const auto& coin : coins) ids.push_back(coin.currencyId.value_or(""));
    return ids;
  }

  testing::HomeDatabases dbs_;
  QString currency_;
  const keystore::Keystore one_ = walletOf(1);
  const keystore::Keystore two_ = walletOf(2);
};

// The card reads the home screen's maps: a committed balance row changes
// the total and its value on the next delivery.
TEST_F(HomeControllersTest, ABalanceWriteUpdatesTheCardTotalAndItsValue) {
  storeFourCoins();
  dbs_.services->keystore().insertOrUpdate(keystoreRow(one_, 0));
  dbs_.services->keystore().insertOrUpdate(keystoreRow(two_, 1));
  dbs_.services->exchangeRatio().insertOrUpdate(ratioRow("ZOR-market", 2.0));
  dbs_.personal->balance().insertOrUpdate(balanceRow(one_, kZor, 1.5));

  WalletMainController home;
  home.subscribe();
  // Coins, keystores and prices may arrive in separate deliveries. Waiting for all three keeps
  // coins()[0] below from reading an empty list.
  ASSERT_TRUE(waitUntil([&] {
    return home.coins().size() == 4 && home.keystores().size() == 2 && home.exchangeRatios();
  }));
  WalletListItemView card;
  const auto show = [&] {
    WalletCardData data;
    data.coin = home.coins()[0];
    data.keystores = home.keystores();
    // The card gets a pointer to the home controller's map, not a copy, so home has to outlive the
    // card. It is declared first and therefore destroyed last.
    data.balances = &home.balances();
    data.exchangeRatio = home.exchangeRatioOf(data.coin);
    card.setData(std::move(data));
  };
  ASSERT_TRUE(waitUntil([&] { return home.balances().size() == 1; }));
  show();
  EXPECT_EQ(card.totalLabel()->text(), "1.5");
  // 1.5 at a price of 2.0 gives 3. With the second wallet's 2.25 the total becomes 3.75 and the
  // value 7.5.
  EXPECT_EQ(card.valueLabel()->text(), "3 " + currency_);

  QSignalSpy changed(&home, &WalletMainController::changed);
  dbs_.personal->balance().insertOrUpdate(balanceRow(two_, kZor, 2.25));
  ASSERT_TRUE(waitUntil([&] { return !changed.isEmpty() && home.balances().size() == 2; }));
  show();
  EXPECT_EQ(card.totalLabel()->text(), "3.75");
  EXPECT_EQ(card.valueLabel()->text(), "7.5 " + currency_);

  // A row that leaves the query keeps its last value until replaced.
  dbs_.personal->balance().deleteRow(balanceRow(two_, kZor, 0));
  changed.clear();
  dbs_.personal->balance().insertOrUpdate(balanceRow(one_, kEther, 4));
  // The Ether row serves as a marker: once the map has a third entry, a delivery later than the
  // deletion has arrived. The deleted row is still one of the three, and the Ether amount does not
  // count towards the ZOR total, so 3.75 stays.
  ASSERT_TRUE(waitUntil([&] { return home.balances().size() == 3; }));
  show();
  EXPECT_EQ(card.totalLabel()->text(), "3.75");
}

// The home made a card for every shown coin in one turn of the event loop,
// each styled and laid out as it first showed: with a thousand coins the
// window took no click for two seconds. The cards come a batch at a turn,
// the window taking events between, and end whole and in the list's order.
TEST_F(HomeControllersTest, ManyCoinsAreMadeIntoCardsInTurnsThatLetTheWindowAnswer) {
  constexpr int kCoins = 300;
  std::vector<std::pair<nlohmann::ordered_json, int64_t>> coins;
  std::vector<std::string> ids;
  for (int i = 0; i < kCoins; ++i) {
    char id[13];
    // Twelve digits and the closing zero fill the 13 bytes exactly. Ids start at 000000001001 and
    // rise with the priority, so ids also records the order in which the cards should stand.
    std::snprintf(id, sizeof id, "%012d", 1001 + i);
    ids.emplace_back(id);
    coins.push_back({coinJson(id, "T" + std::to_string(i), "ZOR"), i});
  }
  storeCoins(coins);
  dbs_.services->keystore().insertOrUpdate(keystoreRow(one_, 0));

  WalletMainController home;
  WalletListView view(&home);
  view.resize(400, 800);
  view.show();
  int answeredMeanwhile = 0;  // turns the window took while cards were still due
  QTimer turn;
  // With an interval of zero the timer fires whenever the event loop gets a turn, so it can look
  // at the list between two batches.
  turn.setInterval(0);
  QObject::connect(&turn, &QTimer::timeout, [&] {
    const size_t made = view.cards().size();
    // Counts only while the list is partly filled. If all cards were made in one turn, the timer
    // would see either 0 or 300 and the count would stay at zero.
    if (made > 0 && made < static_cast<size_t>(kCoins)) ++answeredMeanwhile;
  });
  turn.start();
  // Subscribing comes last, with the window shown and the timer running, so that the first batches
  // are not missed.
  home.subscribe();
  ASSERT_TRUE(waitUntil([&] { return view.cards().size() == static_cast<size_t>(kCoins); }));
  turn.stop();
  EXPECT_GT(answeredMeanwhile, 0) << "every card in one turn";
  std::vector<std::string> shown;
  for (const WalletListItemView* card : view.cards()) {
    shown.push_back(card->data().coin.currencyId.value_or(""));
  }
  // Compares order as well as content, so a batch put in the wrong place fails even when the
  // number of cards is right.
  EXPECT_EQ(shown, ids);
}

// Each move in the coin order editor made every cell of both grids again:
// at a thousand coins one tap held the window for more than half a second.
// A move now costs a small part of what making the grids costs.
TEST_F(HomeControllersTest, AMoveInTheOrderEditorCostsFarLessThanMakingItsGrids) {
  constexpr int kCoins = 600;
  std::vector<std::pair<nlohmann::ordered_json, int64_t>> coins;
  for (int i = 0; i < kCoins; ++i) {
    char id[13];
    std::snprintf(id, sizeof id, "%012d", 1001 + i);
    // Half shown, half hidden.
    coins.push_back({coinJson(id, "T" + std::to_string(i), "ZOR", "c" + std::to_string(i)),
                     i < kCoins / 2 ? i : 1000 + i});
  }
  storeCoins(coins);
  WalletCoinOrderEdit editor;
  editor.resize(400, 800);
  editor.show();
  // Counts the cells on screen rather than the controller's entries, so the wait below lasts until
  // both grids are really filled.
  const auto cellsShown = [&] {
    return editor.grid(CoinOrderController::List::Selected)->cells().size() +
           editor.grid(CoinOrderController::List::Unselected)->cells().size();
  };
  QElapsedTimer clock;
  clock.start();
  apptest::await(editor.controller()->load());
  ASSERT_TRUE(waitUntil([&] { return cellsShown() == static_cast<size_t>(kCoins); }));
  // Lets work that is still queued, such as layout and painting, run now. It then counts as part
  // of making the grids and not as part of the move.
  QCoreApplication::processEvents();
  const qint64 made = clock.elapsed();

  // Space on the first hidden coin, as a person moves it to the shown ones.
  CoinOrderCell* cell = editor.grid(CoinOrderController::List::Unselected)->cells().front();
  // The id is taken before the key press. Afterwards the checks look the coin up in the other grid
  // and no longer use the old cell pointer, which may not survive the move.
  const int moved = cell->id();
  // The key goes to the focused cell. Focus is set before the clock restarts, so its cost is not
  // counted.
  cell->setFocus(Qt::TabFocusReason);
  clock.restart();
  QTest::keyClick(cell, Qt::Key_Space);
  QCoreApplication::processEvents();
  const qint64 tapped = clock.elapsed();
  const auto& shown = editor.controller()->entries(CoinOrderController::List::Selected);
  // 300 coins were shown and one joined them, at the end of the list, which is why the checks
  // below look at back().
  ASSERT_EQ(shown.size(), static_cast<size_t>(kCoins / 2 + 1));
  EXPECT_EQ(shown.back().id, moved);
  EXPECT_EQ(editor.grid(CoinOrderController::List::Selected)->cells().back()->id(), moved);
  EXPECT_TRUE(editor.grid(CoinOrderController::List::Selected)->cells().back()->hasFocus())
      << "the keyboard goes with the coin";
  // Compares two times from the same run instead of using a fixed limit, so a slow machine does
  // not decide the result. If the grids took 400 ms, the move has to stay under 100.
  EXPECT_LT(tapped * 4, made) << "a move took " << tapped << " ms, making the grids " << made;
}

// A wallet that ran in English and then in Korean holds the coin's USD
// price (stored first) beside its KRW one: the card and the detail both
// show the KRW conversion, never the USD number with a KRW label.
TEST_F(HomeControllersTest, EveryScreenTakesThePriceOfTheDisplayCurrency) {
  // Has to come before the controllers are made and the texts are formatted, and lasts for the
  // whole test.
  apptest::ScopedLocale korean("ko_KR.UTF-8");
  storeFourCoins();
  dbs_.services->keystore().insertOrUpdate(keystoreRow(one_, 0));
  dbs_.personal->balance().insertOrUpdate(balanceRow(one_, kEther, 1.75));
  // Both rows have the same market id and symbol and differ only in currency and price, so the
  // currency is what keeps them apart in the table.
  const auto market = [](const char* currency, double price) {
    const nlohmann::ordered_json body = {{"id", "ETH-market"}, {"current_price", price}};
    return db::ExchangeRatioData("ETH-market", "ETH", "ETH", currency, body.dump());
  };
  dbs_.services->exchangeRatio().insertOrUpdate(market("USD", 2250));
  dbs_.services->exchangeRatio().insertOrUpdate(market("KRW", 2925000));
  const auto ether = coinOf(coinJson(kEther, "ETH", "ETH"));

  WalletMainController home;
  home.subscribe();
  WalletDetailController detail(keystoreRow(one_, 0), ether, false);
  detail.subscribe();
  // The two controllers subscribe separately, so each one's price and balance must have arrived
  // before the texts are compared.
  ASSERT_TRUE(waitUntil([&] {
    return home.exchangeRatios() && home.balances().size() == 1 && home.keystores().size() == 1 &&
           detail.exchangeRatio() && detail.balance();
  }));
  WalletListItemView card;
  WalletCardData data;
  data.coin = ether;
  data.keystores = home.keystores();
  data.balances = &home.balances();
  data.exchangeRatio = home.exchangeRatioOf(ether);
  data.selected = true;
  card.setData(std::move(data));
  // 1.75 * 2,925,000 = 5,118,750. With the USD price the number would be 3,937.5, so a mix-up
  // shows at once.
  const QString value = "5,118,750 KRW";
  EXPECT_EQ(card.valueLabel()->text(), value);
  EXPECT_EQ(card.keystoreRow(0)->findChild<QLabel*>("rowValue")->text(), value);
  EXPECT_EQ(detail.fiatValueText(), value);
  EXPECT_EQ(detail.priceLine(), "1 ETH ≒ 2,925,000 KRW");

  // Only the USD price known (the KRW one not fetched yet): the cards get
  // no price rather than a USD one passed off as KRW.
  dbs_.services->exchangeRatio().deleteRow(market("KRW", 0));
  // A new controller starts without the KRW price that the first one has already received.
  WalletMainController later;
  later.subscribe();
  // Waits until prices have been delivered, so the missing value below means that no KRW price was
  // found and not that nothing has loaded yet.
  ASSERT_TRUE(waitUntil([&] { return later.exchangeRatios().has_value(); }));
  EXPECT_EQ(later.exchangeRatioOf(ether), std::nullopt);
}

TEST_F(HomeControllersTest, TheChainFilterAppliesAtOnceAndFollowsLaterCoinLists) {
  storeFourCoins();
  WalletMainController home;
  home.subscribe();
  ASSERT_TRUE(waitUntil([&] { return home.coins().size() == 4; }));

  // There is no wait between this call and the check: the filter has to work on the coins already
  // received.
  home.setNetworkSymbolFilter("ETH");
  EXPECT_EQ(idsOf(home.coins()), std::vector<std::string>({kEther}))
      << "the click shows its effect without waiting for the refresh";
  // This coin has the symbol ZOR but belongs to the ETH chain. It has to pass the filter, which
  // therefore goes by chain and not by symbol.
  storeCoins({{coinJson(kErcZor, "ZOR", "ETH", "00000000000000000000000000000000000e2c20"), 4}});
  ASSERT_TRUE(waitUntil([&] { return home.coins().size() == 2; }));
  EXPECT_EQ(idsOf(home.coins()), std::vector<std::string>({kEther, kErcZor}));

  home.setNetworkSymbolFilter(std::nullopt);
  // The four coins from the start and the one added since. Again without a wait, so coins that the
  // filter held back must have been kept.
  EXPECT_EQ(home.coins().size(), 5u);
  home.setNetworkSymbolFilter("BTC");
  EXPECT_EQ(idsOf(home.coins()), std::vector<std::string>({kBitcoin}));
}

TEST_F(HomeControllersTest, TheWideSelectionTogglesOnTheSamePair) {
  const auto zor = coinOf(coinJson(kZor, "ZOR", "ZOR"));
  const auto ether = coinOf(coinJson(kEther, "ETH", "ETH"));
  WalletMainController home;
  // No subscription is needed here, since the selection depends only on the values passed in.
  home.toggleSelection(keystoreRow(one_, 0), zor);
  ASSERT_TRUE(home.selectedCoin());
  home.toggleSelection(keystoreRow(one_, 0), ether);
  EXPECT_EQ(home.selectedCoin(), ether) << "another coin replaces the selection";
  // Same wallet and same coin, but another priority. If only the wallet were compared, this call
  // would clear the selection instead of replacing it.
  home.toggleSelection(keystoreRow(one_, 5), ether);
  EXPECT_TRUE(home.selectedKeystore()) << "a row of another priority is another keystore row";
  // The same pair for the second time, which clears the keystore and the coin together.
  home.toggleSelection(keystoreRow(one_, 5), ether);
  EXPECT_FALSE(home.selectedKeystore());
  EXPECT_FALSE(home.selectedCoin());
}

TEST_F(HomeControllersTest, TheExpandedCardIsStoredAndAnythingElseCountsAsNone) {
  WalletListController list;
  list.watchSelectedIndex();
  QSignalSpy spy(&list, &WalletListController::selectedIndexChanged);
  // The first delivery comes even though nothing has been stored yet, and gives -1.
  ASSERT_TRUE(spy.wait(5000));
  EXPECT_EQ(list.selectedIndex(), -1);

  // The index is kept as text in the memory database, and list hears of it through its watch. That
  // is why the test waits for the index even after the update itself has finished.
  apptest::await(list.updateListState(2));
  ASSERT_TRUE(waitUntil([&] { return list.selectedIndex() == 2; }));
  const auto stored =
      dbs_.memory->getInstantValue(std::string(WalletListController::kSelectedKey)).getSingle();
  EXPECT_EQ(stored.instValue, "2");
  // Choosing the open card again closes it. The row is then removed, not overwritten with -1, as
  // the check on getSingleOrNull shows.
  apptest::await(list.updateListState(2));
  ASSERT_TRUE(waitUntil([&] { return list.selectedIndex() == -1; }));
  EXPECT_FALSE(dbs_.memory->getInstantValue(std::string(WalletListController::kSelectedKey))
                   .getSingleOrNull());

  for (const char* value : {"x", "2x", ""}) {
    dbs_.memory->instantValue().insertOrUpdate(
        db::InstantValueData(std::string(WalletListController::kSelectedKey), value));
    spy.clear();
    // The index is -1 already, so waiting for that value would pass at once. Waiting for a signal
    // shows that the new row was read. "2x" must not be taken as 2, which a parser that stops at
    // the first bad character would do.
    ASSERT_TRUE(spy.wait(5000)) << value;
    EXPECT_EQ(list.selectedIndex(), -1) << value;
  }
}

TEST_F(HomeControllersTest, TheBadgeLabel) {
  // Zero gives a single space, not an empty text. 99 is the last number shown as it is; from 100
  // on the label is "99+".
  for (const auto& [count, text] : std::vector<std::pair<int, const char*>>{
           {0, " "}, {1, "1"}, {7, "7"}, {99, "99"}, {100, "99+"}}) {
    EXPECT_EQ(WalletListController::badgeText(count), text) << count;
  }
}

TEST_F(HomeControllersTest, CoinTextsOfTheCardsAndTheEditor) {
  struct Case {
    nlohmann::ordered_json coin;
    const char* label;
    std::optional<std::string> address;
  };
  // The suffix needs both a contract and a known chain: a contract gives "(ZTK20/21)" on ZOR and
  // "(ERC)" on ETH, but nothing on XYZ. The address depends on the currency id, with or without 0x
  // in front, and an id of another chain has none.
  const Case cases[] = {
      {coinJson(kZor, "ZOR", "ZOR"), "ZOR", one_.getZorId()},
      {coinJson(kToken, "ZUSD", "ZOR", "d3e10"), "ZUSD (ZTK20/21)", one_.getZorId()},
      {coinJson(kEther, "ETH", "ETH"), "ETH", one_.getEthereum()},
      {coinJson(kErcZor, "ZOR", "ETH", "e2c20"), "ZOR (ERC)", one_.getEthereum()},
      {coinJson(kBitcoin, "BTC", "BTC"), "BTC", one_.getBitcoin(true)},
      {coinJson("0x020000000003", "BTC", "BTC"), "BTC", one_.getBitcoin(true)},
      {coinJson("030000000001", "XYZ", "XYZ", "abc"), "XYZ", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coin.dump());
    const auto coin = coinOf(c.coin);
    EXPECT_EQ(coin_text::symbolLabel(coin), c.label);
    // Indexing a const JSON object needs the key to be there. coinJson always writes currencyId,
    // so a case built another way has to set it too.
    EXPECT_EQ(coin_text::chainAddress(one_, c.coin["currencyId"]), c.address);
  }
}

TEST_F(HomeControllersTest, TheDetailShowsItsRowsAndFollowsThem) {
  storeFourCoins();
  const auto zor = coinOf(coinJson(kZor, "ZOR", "ZOR"));
  WalletDetailController detail(keystoreRow(one_, 0), zor, true);
  detail.subscribe();
  QSignalSpy history(&detail, &WalletDetailController::historyChanged);
  // The history signal also comes for an empty list, so it can mark the end of the first load.
  ASSERT_TRUE(history.wait(5000));
  EXPECT_EQ(detail.balanceText(), "0") << "no balance row yet";
  EXPECT_TRUE(detail.infoRows().isEmpty());
  EXPECT_EQ(detail.fiatValueText(), "");
  EXPECT_EQ(detail.priceLine(), "");
  EXPECT_EQ(detail.address().toStdString(), one_.getZorId());
  EXPECT_EQ(detail.alias(), "Wallet 1");

  dbs_.services->exchangeRatio().insertOrUpdate(ratioRow("ZOR-market", 12.345));
  ASSERT_TRUE(waitUntil([&] { return detail.exchangeRatio().has_value(); }));
  EXPECT_EQ(detail.priceLine(), "1 ZOR ≒ 12.345 " + currency_);
  EXPECT_EQ(detail.fiatValueText(), "") << "no balance row yet";

  db::BalanceData balance = balanceRow(one_, kZor, 2);
  // The deposit gets its own line and is left out of the value: 2 * 12.345 = 24.69, while 4.5 *
  // 12.345 would be 55.5525.
  balance.chargeBalance = 2.5;
  dbs_.personal->balance().insertOrUpdate(balance);
  // Another wallet's row is not this detail's.
  dbs_.personal->balance().insertOrUpdate(balanceRow(two_, kZor, 99));
  ASSERT_TRUE(waitUntil([&] { return detail.balance().has_value(); }));
  EXPECT_EQ(detail.balanceText(), "2");
  EXPECT_EQ(detail.infoRows(), QStringList({"Deposited : 2.5"}));
  EXPECT_EQ(detail.fiatValueText(), "24.69 " + currency_);
  // Balances held are cut to their three places, never rounded up into
  // more than the wallet has.
  balance.balance = 1.9996;
  balance.chargeBalance = 2.4999;
  dbs_.personal->balance().insertOrUpdate(balance);
  ASSERT_TRUE(waitUntil([&] { return detail.balanceText() != "2"; }));
  EXPECT_EQ(detail.balanceText(), "1.999");
  EXPECT_EQ(detail.infoRows(), QStringList({"Deposited : 2.499"}));

  std::vector<db::HistoryData> rows;
  for (int i = 0; i < 120; ++i) {
    db::HistoryData row;
    row.pubHash = one_.pubHash;
    row.currencyId = kZor;
    row.txId = "0x" + std::to_string(i);
    row.address = "ab";
    // Each row is one second newer than the one before, so insertion order is the reverse of the
    // expected one. The newest hundred run from 0x119 down to 0x20.
    row.txDt = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000 + i));
    row.body = "{}";
    rows.push_back(row);
  }
  // All rows go in as one batch, so the first list that is not empty can be expected to be
  // complete. With single writes the wait below could end on a list of only a few rows.
  dbs_.personal->batch(
      [&](db::Batch& batch) { batch.insertOrUpdateAll(dbs_.personal->history(), rows); });
  ASSERT_TRUE(waitUntil([&] { return !detail.histories().empty(); }));
  ASSERT_EQ(detail.histories().size(), 100u) << "the newest hundred";
  EXPECT_EQ(detail.histories().front().txId, "0x119");
}

TEST_F(HomeControllersTest, TheDetailsLinks) {
  using Kind = WalletDetailController::Link::Kind;
  // The detail is never subscribed here, so kind and label have to come from the coin alone.
  const auto kinds = [&](const nlohmann::ordered_json& coin) {
    WalletDetailController detail(keystoreRow(one_, 0), coinOf(coin), false);
    std::vector<std::pair<Kind, QString>> out;
    for (const auto& link : detail.links()) out.emplace_back(link.kind, link.label);
    return out;
  };
  // Without a contract or a web address in the coin there is nothing to link to.
  EXPECT_TRUE(kinds(coinJson(kZor, "ZOR", "ZOR")).empty());
  auto token = coinJson(kToken, "ZUSD", "ZOR", "d3e10");
  token["homepage_url"] = "https://zusd.example";
  token["shop_url"] = "";
  // The order counts too: the homepage stands before the explorer. The explorer's label follows
  // the chain, and for Bitcoin below the link exists but its label is empty.
  EXPECT_EQ(kinds(token), (std::vector<std::pair<Kind, QString>>{
                              {Kind::Homepage, "Homepage"}, {Kind::Explorer, "Zorvane explorer"}}));
  EXPECT_EQ(kinds(coinJson(kErcZor, "ZOR", "ETH", "e2c20")),
            (std::vector<std::pair<Kind, QString>>{{Kind::Explorer, "Etherscan"}}));
  EXPECT_EQ(kinds(coinJson(kBitcoin, "BTC", "BTC", "ab")),
            (std::vector<std::pair<Kind, QString>>{{Kind::Explorer, ""}}));
}

// Four coins: ZOR (fixed), A, B, C shown; D, E hidden.
class CoinOrderTest : public HomeControllersTest {
 protected:
  using List = CoinOrderController::List;
  // The base class prepares the language first, and the coins have to be stored before load reads
  // them. Waiting for load means each test starts with both lists filled.
  void SetUp() override {
    HomeControllersTest::SetUp();
    storeCoins({{coinJson(kZor, "ZOR", "ZOR"), 0},
                {coinJson("000000000201", "A", "ZOR", "a1"), 1},
                {coinJson("000000000202", "B", "ZOR", "b1"), 2},
                {coinJson("000000000203", "C", "ZOR", "c1"), 3},
                {coinJson("010000000204", "D", "ETH", "d1"), 1000},
                {coinJson("010000000205", "E", "ETH", "e1"), 1001}});
    apptest::await(editor_.load());
  }
  // Joins the symbols, so "ZORABC" stands for the four coins ZOR, A, B and C. Entry 0 of the shown
  // list is the fixed ZOR, and A is entry 1.
  std::string order(List list) const {
    std::string out;
    for (const auto& entry : editor_.entries(list)) out += entry.coin.dappSymbol.value_or("?");
    return out;
  }
  // A member of the derived class, so it is made after the databases in the base class and
  // destroyed before them.
  CoinOrderController editor_;
};

TEST_F(CoinOrderTest, MovesByTapDragAndKeyboardStep) {
  ASSERT_EQ(order(List::Selected), "ZORABC");
  ASSERT_EQ(order(List::Unselected), "DE");
  struct Step {
    const char* name;
    std::function<void(CoinOrderController&)> act;
    const char* selected;
    const char* unselected;
  };
  // The steps run one after another on the same editor, and each starts from the order the
  // previous one left. A step that is added, removed or moved changes what the later ones must
  // expect.
  const Step steps[] = {
      {"tap the fixed coin", [](auto& e) { e.tap(List::Selected, 0); }, "ZORABC", "DE"},
      {"the fixed coin does not drag",
       [](auto& e) { EXPECT_FALSE(e.startDrag(List::Selected, 0)); }, "ZORABC", "DE"},
      {"tap moves to the other list's end", [](auto& e) { e.tap(List::Selected, 1); }, "ZORBC",
       "DEA"},
      {"and back", [](auto& e) { e.tap(List::Unselected, 2); }, "ZORBCA", "DE"},
      {"drag forward lands after the target",
       [](auto& e) {
         // From ZOR, B, C, A: B is dropped on A, which lies further on, and lands behind it,
         // giving ZOR, C, A, B.
         ASSERT_TRUE(e.startDrag(List::Selected, 1));
         e.dropOnEntry(List::Selected, 3);
       },
       "ZORCAB", "DE"},
      {"drag backward lands before the target",
       [](auto& e) {
         // The way back: B is dropped on C, which lies before it, and takes its place, so C and A
         // each move down by one.
         ASSERT_TRUE(e.startDrag(List::Selected, 3));
         e.dropOnEntry(List::Selected, 1);
       },
       "ZORBCA", "DE"},
      {"onto itself moves nothing",
       [](auto& e) {
         ASSERT_TRUE(e.startDrag(List::Selected, 2));
         e.dropOnEntry(List::Selected, 2);
         e.endDrag();
       },
       "ZORBCA", "DE"},
      {"onto the fixed coin counts as its grid's free area",
       [](auto& e) {
         // D would take place 0 if the fixed coin were an ordinary target. Instead it goes to the
         // end of the shown list.
         ASSERT_TRUE(e.startDrag(List::Unselected, 0));
         e.dropOnEntry(List::Selected, 0);
       },
       "ZORBCAD", "E"},
      {"on the free area of its own grid goes to its end",
       [](auto& e) {
         ASSERT_TRUE(e.startDrag(List::Selected, 1));
         e.dropOnArea(List::Selected);
       },
       "ZORCADB", "E"},
      {"into another grid at a coin's place",
       [](auto& e) {
         // C takes the place of E in the hidden list and E moves down. In another grid a coin
         // lands before the target, even though there is no direction to go by.
         ASSERT_TRUE(e.startDrag(List::Selected, 1));
         e.dropOnEntry(List::Unselected, 0);
       },
       "ZORADB", "CE"},
      {"one drag at a time, a cancelled drag moves nothing",
       [](auto& e) {
         // While A is being dragged, a second drag is refused and a tap does nothing. After
         // endDrag there is no drag left, so the drop that follows has nothing to move.
         ASSERT_TRUE(e.startDrag(List::Selected, 1));
         EXPECT_FALSE(e.startDrag(List::Selected, 2));
         e.tap(List::Selected, 1);
         e.endDrag();
         e.dropOnArea(List::Unselected);
       },
       "ZORADB", "CE"},
      {"a step down trades places with the coin below",
       [](auto& e) { EXPECT_TRUE(e.step(List::Selected, 1, 1)); }, "ZORDAB", "CE"},
      {"a step up with the coin above", [](auto& e) { EXPECT_TRUE(e.step(List::Selected, 3, -1)); },
       "ZORDBA", "CE"},
      {"in the hidden grid too", [](auto& e) { EXPECT_TRUE(e.step(List::Unselected, 1, -1)); },
       "ZORDBA", "EC"},
      {"no step past either end",
       [](auto& e) {
         // Entry 3 is the last of the four shown coins and entry 0 the first of the hidden ones. A
         // refused step returns false and leaves both lists as they were.
         EXPECT_FALSE(e.step(List::Selected, 3, 1));
         EXPECT_FALSE(e.step(List::Unselected, 0, -1));
       },
       "ZORDBA", "EC"},
      {"the fixed coin neither steps nor gives up its place",
       [](auto& e) {
         EXPECT_FALSE(e.step(List::Selected, 0, 1));
         // Entry 1 is free to move, but the place above it belongs to the fixed coin.
         EXPECT_FALSE(e.step(List::Selected, 1, -1));
       },
       "ZORDBA", "EC"},
      {"no step while a drag runs",
       [](auto& e) {
         ASSERT_TRUE(e.startDrag(List::Selected, 2));
         // Without the drag this step would be allowed and give ZOR, B, D, A, so it is the running
         // drag that stops it.
         EXPECT_FALSE(e.step(List::Selected, 2, -1));
         e.endDrag();
       },
       "ZORDBA", "EC"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // An ASSERT that fails inside a step leaves only that step's lambda. The loop goes on, and the
    // trace names the step in each message.
    step.act(editor_);
    EXPECT_EQ(order(List::Selected), step.selected);
    EXPECT_EQ(order(List::Unselected), step.unselected);
    // Most dragging steps never call endDrag, so this also shows that a drop ends the drag by
    // itself.
    EXPECT_FALSE(editor_.isDragging());
  }
}

TEST_F(CoinOrderTest, SaveRenumbersBothBandsAndTheHomeScreenFollows) {
  WalletMainController home;
  home.subscribe();
  ASSERT_TRUE(waitUntil([&] { return home.coins().size() == 4; }));
  // Card 1 (A) open on the home: in the new order that place is C's.
  WalletListController list;
  list.watchSelectedIndex();
  apptest::await(list.updateListState(1));
  ASSERT_TRUE(waitUntil([&] { return list.selectedIndex() == 1; }));
  // Shown becomes ZOR, A, B, C, E. Hiding B leaves ZOR, A, C, E, and dragging C back onto A gives
  // ZOR, C, A, E. The indexes in each call count on the calls before it.
  editor_.tap(List::Unselected, 1);  // E shown
  editor_.tap(List::Selected, 2);    // B hidden
  ASSERT_TRUE(editor_.startDrag(List::Selected, 2));
  editor_.dropOnEntry(List::Selected, 1);  // C before A
  ASSERT_EQ(order(List::Selected), "ZORCAE");
  apptest::await(editor_.save());

  std::vector<std::pair<std::string, int64_t>> stored;
  for (const auto& row : dbs_.services->allCoinInfoList().get()) {
    // A row without a priority becomes -1 and sorts to the front, where the comparison would show
    // it.
    stored.emplace_back(row.symbol, row.priority.value_or(-1));
  }
  // Sorted here so that the check does not depend on the order in which the query returns its
  // rows.
  std::sort(stored.begin(), stored.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  // Shown coins are numbered from 0 and hidden ones from 1000, both without gaps. B was hidden
  // last and therefore follows D.
  EXPECT_EQ(stored, (std::vector<std::pair<std::string, int64_t>>{
                        {"ZOR", 0}, {"C", 1}, {"A", 2}, {"E", 3}, {"D", 1000}, {"B", 1001}}));
  // Four coins are shown before and after the save, so the count alone would already be true for
  // the old list. C in second place marks the new one.
  ASSERT_TRUE(
      waitUntil([&] { return home.coins().size() == 4 && home.coins()[1].dappSymbol == "C"; }));
  std::string shown;
  for (const auto& coin : home.coins()) shown += coin.dappSymbol.value_or("?");
  EXPECT_EQ(shown, "ZORCAE");
  // Only the position of the open card is stored, not its coin. Place 1 was A and is now C, so
  // saving has to clear it.
  EXPECT_TRUE(waitUntil([&] { return list.selectedIndex() == -1; })) << "C would open in A's place";
}

}  // namespace
}  // namespace zw::home
