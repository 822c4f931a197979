// Widgets of the home screen drawn offscreen: a card, the guide, a coin's
// history.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "frame/widget/elided_label.h"
#include "home/coin_text.h"
#include "home/history_row_view.h"
#include "home/home_style.h"
#include "home/wallet_detail_controller.h"
#include "home/wallet_detail_page.h"
#include "home/wallet_detail_view.h"
#include "home/wallet_list_item_view.h"
#include "home/wallet_non_selected_view.h"
#include "home_test_support.h"
#include "support/app_test_support.h"
#include "support/tool_tip.h"

namespace zw::home {
namespace {

using testing::balanceRow;
using testing::coinOf;
using testing::keystoreRow;
using testing::walletOf;

TEST(WalletCardTest, ExpandsWithItsKeystoreRowsAndReportsTheirTaps) {
  testing::useEnglish();
  const auto one = walletOf(1);
  const auto two = walletOf(2);
  std::map<std::string, db::BalanceData> balances = {
      {coin_text::balanceKey("020000000003", one.pubHash), balanceRow(one, "020000000003", 0.5)}};
  WalletCardData data;
  data.coin = coinOf({{"currencyId", "020000000003"}, {"dapp_symbol", "BTC"}, {"name", "Bitcoin"}});
  data.keystores = {keystoreRow(one, 0), keystoreRow(two, 1)};
  data.balances = &balances;
  data.index = 3;
  WalletListItemView card;
  card.resize(360, 300);
  card.show();
  card.setData(data);
  EXPECT_EQ(card.expansion(), 0.0);
  EXPECT_EQ(card.totalLabel()->text(), "0.5");

  // Collapsed, the small header; expanded, the larger one.
  const auto headerSizes = [&] {
    return std::make_tuple(card.findChild<CoinIcon*>()->width(),
                           card.findChild<QLabel*>("cardName")->font().pixelSize(),
                           card.totalLabel()->font().pixelSize(),
                           card.valueLabel()->font().pixelSize());
  };
  EXPECT_EQ(headerSizes(), std::make_tuple(32, 14, 14, 10));

  data.selected = true;
  card.setData(data);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 1.0; }));
  EXPECT_EQ(headerSizes(), std::make_tuple(64, 18, 16, 12));
  ASSERT_NE(card.keystoreRow(1), nullptr);
  QStringList texts;
  for (auto* label : card.keystoreRow(0)->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Wallet 1"));
  EXPECT_TRUE(texts.contains(QString::fromStdString(one.getBitcoin(true))))
      << "the main network's address on the main network";
  EXPECT_TRUE(texts.contains("0.5 BTC"));

  QSignalSpy cards(&card, &WalletListItemView::cardTapped);
  QSignalSpy coins(&card, &WalletListItemView::coinSelected);
  QTest::mouseClick(card.keystoreRow(1), Qt::LeftButton);
  ASSERT_EQ(coins.size(), 1);
  EXPECT_TRUE(cards.isEmpty()) << "a keystore row does not collapse the card";
  EXPECT_EQ(coins[0][0].toInt(), 3);
  EXPECT_EQ(coins[0][1].value<db::KeystoreData>().pubHash, two.pubHash);
  QTest::mouseClick(card.findChild<QWidget*>("walletCard"), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_EQ(cards.size(), 1) << "the card outside its rows reports itself";
  EXPECT_EQ(cards[0][0].toInt(), 3);

  // Turning back while it moves starts from where it stands, not from an end.
  data.selected = false;
  card.setData(data);
  apptest::spin(std::chrono::milliseconds(30));
  const double standing = card.expansion();
  data.selected = true;
  card.setData(data);
  EXPECT_EQ(card.expansion(), standing);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 1.0; }));
  data.selected = false;
  card.setData(data);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 0.0; }));
  EXPECT_FALSE(card.keystoreRow(0)->isVisible());
  EXPECT_EQ(headerSizes(), std::make_tuple(32, 14, 14, 10));
}

// A collapsed card sums every wallet without a row per wallet; a wallet
// renamed while it is closed shows its new name when it opens again.
TEST(WalletCardTest, MakesItsRowsWhenItOpensFromTheKeystoresItHasThen) {
  testing::useEnglish();
  auto one = walletOf(1);
  const auto two = walletOf(2);
  const std::string btc = "020000000003";
  std::map<std::string, db::BalanceData> balances = {
      {coin_text::balanceKey(btc, one.pubHash), balanceRow(one, btc, 0.5)},
      {coin_text::balanceKey(btc, two.pubHash), balanceRow(two, btc, 0.25)}};
  WalletCardData data;
  data.coin = coinOf({{"currencyId", btc}, {"dapp_symbol", "BTC"}, {"name", "Bitcoin"}});
  data.keystores = {keystoreRow(one, 0), keystoreRow(two, 1)};
  data.balances = &balances;
  WalletListItemView card;
  card.resize(360, 300);
  card.show();
  card.setData(data);
  EXPECT_EQ(card.totalLabel()->text(), "0.75");
  EXPECT_EQ(card.keystoreRow(0), nullptr);

  const auto rowTexts = [&](int row) {
    QStringList texts;
    for (auto* label : card.keystoreRow(row)->findChildren<QLabel*>()) texts << label->text();
    return texts;
  };
  data.selected = true;
  card.setData(data);
  ASSERT_NE(card.keystoreRow(1), nullptr);
  EXPECT_TRUE(rowTexts(0).contains("Wallet 1"));

  data.selected = false;
  card.setData(data);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 0.0; }));
  one.name = "Renamed";
  data.keystores[0] = keystoreRow(one, 0);
  card.setData(data);
  data.selected = true;
  card.setData(data);
  ASSERT_NE(card.keystoreRow(0), nullptr);
  EXPECT_TRUE(rowTexts(0).contains("Renamed"));
  EXPECT_TRUE(rowTexts(0).contains("0.5 BTC"));
  EXPECT_TRUE(rowTexts(1).contains("0.25 BTC"));
}

// A card's total and its wallets' balances are cut to three places, never
// rounded up: 4.999862 ETH once read "5", more than the wallets hold. The
// total is the sum of the balances as written: 0.7 and 0.1 once read 0.799.
TEST(WalletCardTest, BalancesNeverReadAsMoreThanIsHeld) {
  testing::useEnglish();
  const auto one = walletOf(1);
  const auto two = walletOf(2);
  const std::string eth = "010000000002";
  const struct {
    double first, second;
    const char *total, *firstRow, *secondRow;
  } cases[] = {
      {1.749862, 3.25, "4.999", "1.749 ETH", "3.25 ETH"},
      {0.0005, 0.0004, "0", "0 ETH", "0 ETH"},
      {1.2345, 1000.9999, "1,002.234", "1.234 ETH", "1,000.999 ETH"},
      {2, 3, "5", "2 ETH", "3 ETH"},
      {0.7, 0.1, "0.8", "0.7 ETH", "0.1 ETH"},
      {0.3, 0.6, "0.9", "0.3 ETH", "0.6 ETH"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.total);
    std::map<std::string, db::BalanceData> balances = {
        {coin_text::balanceKey(eth, one.pubHash), balanceRow(one, eth, c.first)},
        {coin_text::balanceKey(eth, two.pubHash), balanceRow(two, eth, c.second)}};
    WalletCardData data;
    data.coin = coinOf({{"currencyId", eth}, {"dapp_symbol", "ETH"}, {"name", "Ether"}});
    data.keystores = {keystoreRow(one, 0), keystoreRow(two, 1)};
    data.balances = &balances;
    data.selected = true;
    WalletListItemView card;
    card.resize(360, 300);
    card.show();
    card.setData(data);
    EXPECT_EQ(card.totalLabel()->text().toStdString(), c.total);
    ASSERT_NE(card.keystoreRow(1), nullptr);
    const auto balanceOf = [&](int row) {
      return card.keystoreRow(row)->findChild<QLabel*>("rowBalance")->text().toStdString();
    };
    EXPECT_EQ(balanceOf(0), c.firstRow);
    EXPECT_EQ(balanceOf(1), c.secondRow);
  }
}

// A wallet's name has no bound on its length, nor has a coin's name in the
// service's coin list. A long one with no blank in it made its card as wide
// as the name: in the wide window the list and the detail beside it grew
// scroll bars, and the balances went out of sight. It is cut with "…",
// whole in its tooltip, and the balances keep their place.
TEST(WalletCardTest, ALongNameIsCutAndTheBalancesStayInSight) {
  testing::useEnglish();
  auto one = walletOf(1);
  const std::string zor = "000000000001";
  const char* longCoin = "ZorvaneCommunityTreasuryStableSettlementTokenIssuedForTheTestNetwork";
  const struct {
    const char* name;
    bool cut;
    const char* coin;  // the coin list's name of the coin, from the service
  } cases[] = {
      {"Wallet 1", false, "ZOR coin"},
      {"SavingsForTheHouseDepositAndTheCarAndTheHolidayIn2027AndTheRoofRepairs", true, "ZOR coin"},
      {"Wallet 1", false, longCoin},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    one.name = c.name;
    std::map<std::string, db::BalanceData> balances = {
        {coin_text::balanceKey(zor, one.pubHash), balanceRow(one, zor, 1250.5)}};
    WalletCardData data;
    data.coin = coinOf({{"currencyId", zor}, {"dapp_symbol", "ZOR"}, {"name", c.coin}});
    data.keystores = {keystoreRow(one, 0)};
    data.balances = &balances;
    data.selected = true;
    // Laid out as the list lays its cards out: the window may not widen.
    QWidget list;
    auto* column = new QVBoxLayout(&list);
    auto* card = new WalletListItemView;
    column->addWidget(card);
    list.resize(340, 300);
    list.show();
    card->setData(data);
    ASSERT_TRUE(apptest::waitUntil([&] { return card->expansion() == 1.0; }));
    QCoreApplication::processEvents();
    EXPECT_LE(list.width(), 340);

    QWidget* row = card->keystoreRow(0);
    ASSERT_NE(row, nullptr);
    auto* name = row->findChild<frame::ElidedLabel*>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->isCut(), c.cut);
    EXPECT_EQ(name->fullText(), QString::fromUtf8(c.name));
    EXPECT_EQ(apptest::shownToolTip(name), c.cut ? QString::fromUtf8(c.name) : QString());
    // What a screen reader reads: the whole name, never the cut one.
    const QString read = name->accessibleName().isEmpty() ? name->text() : name->accessibleName();
    EXPECT_EQ(read, QString::fromUtf8(c.name));
    if (c.cut) {
      EXPECT_TRUE(name->text().endsWith(u'…'));
    }
    const auto* balance = row->findChild<QLabel*>("rowBalance");
    EXPECT_EQ(balance->text(), "1,250.5 ZOR");
    EXPECT_TRUE(row->rect().contains(balance->geometry())) << "the balance in sight";
    EXPECT_LE(name->geometry().right(), balance->geometry().left());
    auto* coinName = card->findChild<frame::ElidedLabel*>("cardName");
    ASSERT_NE(coinName, nullptr);
    EXPECT_EQ(coinName->isCut(), c.coin == longCoin);
    const QLabel* total = card->totalLabel();
    EXPECT_TRUE(card->rect().contains(QRect(total->mapTo(card, QPoint()), total->size())))
        << "the total in sight";
  }
}

// A long coin name in a coin page's header ran into the price's time beside
// it. It is cut before the time, with room between them.
TEST(CoinPageTest, ALongCoinNameIsCutBeforeThePriceTime) {
  testing::useEnglish();
  const db::KeystoreData unreadable("0000", 0, "not a keystore");
  for (const char* name : {"ZOR coin", "ZorvaneCommunityTreasuryStableSettlementTokenIssued"}) {
    SCOPED_TRACE(name);
    WalletDetailPage page(
        unreadable,
        coinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}, {"name", name}}));
    page.resize(460, 800);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // What the page's controller puts there once the price is read.
    auto* time = page.findChild<QLabel*>("priceTime");
    ASSERT_NE(time, nullptr);
    time->setText(QStringLiteral("2024-01-01 00:00:00.000"));
    QCoreApplication::processEvents();
    auto* title = page.findChild<frame::ElidedLabel*>("detailTitle");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->isCut(), std::string(name) != "ZOR coin");
    EXPECT_LE(page.width(), 460);
    EXPECT_LT(title->geometry().right() + 4, time->geometry().left());
    EXPECT_LE(time->geometry().right(), title->parentWidget()->width());
  }
}

// A long history fills in a few rows per turn of the event loop; a history
// that changes meanwhile replaces the rows being made, never adds to them.
TEST(CoinHistoryTest, ShowsEveryRowOnceInOrderWhenTheHistoryChangesWhileFilling) {
  testing::useEnglish();
  testing::HomeDatabases dbs;
  const auto wallet = walletOf(1);
  // A coin of no chain family: nothing the detail starts reaches a network.
  const auto coin = coinOf({{"currencyId", "090000000001"}, {"dapp_symbol", "ZZ"},
                            {"dapp_type", "ZOR"}, {"name", "Zed"}});
  const auto now = std::chrono::system_clock::now();
  auto historyRow = [&](int i) {
    return db::HistoryData(wallet.pubHash, "090000000001", "tx" + std::to_string(i), 1,
                           "from" + std::to_string(i), "to", 1.0 + i, 0.01,
                           now - std::chrono::minutes(200 - i), std::nullopt, "{}");
  };
  std::vector<db::HistoryData> rows;
  for (int i = 0; i < 90; ++i) rows.push_back(historyRow(i));
  dbs.personal->batch([&](db::Batch& batch) { batch.insertOrUpdateAll(dbs.personal->history(), rows); });

  WalletDetailView view(keystoreRow(wallet, 0), coin);
  view.resize(420, 700);
  view.show();
  ASSERT_TRUE(apptest::waitUntil([&] { return !view.rows().empty(); }, std::chrono::seconds(20)));
  // The first rows are up and the rest still to come: a newer row arrives.
  dbs.personal->history().insertOrUpdate(historyRow(90));

  const auto* controller = view.findChild<WalletDetailController*>();
  ASSERT_NE(controller, nullptr);
  auto settled = [&] {
    const auto& histories = controller->histories();
    if (histories.size() != 91 || view.rows().size() != histories.size()) return false;
    for (std::size_t i = 0; i < histories.size(); ++i) {
      const auto expected = HistoryRowModel::describe(controller->keystore(), coin, histories[i]);
      const auto& shown = view.rows()[i]->model();
      if (shown.title != expected.title || shown.time != expected.time) return false;
    }
    return true;
  };
  ASSERT_TRUE(apptest::waitUntil(settled, std::chrono::seconds(20)));
  // Nothing of the replaced fill comes after, however many turns it had left.
  for (int turn = 0; turn < 20; ++turn) QCoreApplication::processEvents();
  EXPECT_EQ(view.rows().size(), 91u);
  EXPECT_EQ(view.findChildren<HistoryRowView*>().size(), 91);
}

TEST(GuideTest, DemoNumbersStayInTheirRangesAndAddUp) {
  QRandomGenerator random(42);
  for (int i = 0; i < 2000; ++i) {
    const GuideDemo demo = GuideDemo::draw(random);
    ASSERT_GE(demo.price, 50.1);
    ASSERT_LE(demo.price, 124.99);
    for (const double amount : demo.amounts) {
      ASSERT_GE(amount, 1.1);
      ASSERT_LE(amount, 100.99);
    }
  }
  testing::useEnglish();
  WalletNonSelectedView guide;
  const auto* total = guide.findChild<QLabel*>("guideTotal");
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->text(), frame::DecimalPattern::amount(guide.demo().total()));
  QStringList amounts;
  for (auto* label : guide.findChildren<QLabel*>("guideAmount")) amounts << label->text();
  EXPECT_EQ(amounts,
            QStringList({frame::DecimalPattern::amount(guide.demo().amounts[0]) + " ZOR",
                         frame::DecimalPattern::amount(guide.demo().amounts[1]) + " ZOR"}));
}

// Each hint shows the pointing hand above its text and lies over what it
// points at: the card's header, and the coin lines.
TEST(GuideTest, EachHintCarriesItsIconAndLiesOverWhatItPointsAt) {
  testing::useEnglish();
  WalletNonSelectedView guide;
  guide.resize(600, 700);
  guide.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&guide));
  const auto placed = [&](const QWidget* widget) {
    return QRect(widget->mapTo(&guide, QPoint(0, 0)), widget->size());
  };
  const struct {
    const char* hint;
    const char* pointee;
    const char* key;
  } hints[] = {{"guideExpandHint", "guideHeader", "wallet_detail_guide_tap_to_expand"},
               {"guideDetailHint", "guideLines", "wallet_detail_guide_tap_to_detail"}};
  for (const auto& expected : hints) {
    SCOPED_TRACE(expected.hint);
    const auto* hint = guide.findChild<QWidget*>(expected.hint);
    const auto* pointee = guide.findChild<QWidget*>(expected.pointee);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(pointee, nullptr);
    const auto* icon = hint->findChild<QLabel*>("hintIcon");
    const auto* text = hint->findChild<QLabel*>("hintText");
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(text->text(), frame::tr_(expected.key));
    EXPECT_TRUE(icon->isVisible() && text->isVisible());
    EXPECT_LE(placed(icon).bottom(), placed(text).top()) << "the hand above its text";
    EXPECT_TRUE(placed(text).intersects(placed(pointee))) << "over what it points at";
  }
}

}  // namespace
}  // namespace zw::home
