// Widgets of the home screen drawn offscreen: a card, the guide.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "defines/decimal_pattern.h"
#include "home_test_support.h"
#include "screen/wallet/coin_text.h"
#include "screen/wallet/wallet_list_item_view.h"
#include "screen/wallet/wallet_non_selected_view.h"
#include "support/app_test_support.h"

namespace zw::home {
namespace {

using testing::balanceRow;
using testing::coinOf;
using testing::keystoreRow;
using testing::walletOf;

// Checks two home widgets on their own, with data made in the test and no network. The card gets a
// WalletCardData through setData, whose selected flag starts the move between expansion 0.0 and
// 1.0, and it reports taps by signals that carry the index it was given. The guide draws random
// demo numbers, which are checked first as plain values and then as the text of its labels.
TEST(WalletCardTest, ExpandsWithItsKeystoreRowsAndReportsTheirTaps) {
  testing::useEnglish();
  const auto one = walletOf(1);
  const auto two = walletOf(2);
  // Only the first wallet has a balance, so the total of 0.5 also covers a keystore with no entry.
  // The card data points at this map, which therefore has to outlive the card.
  std::map<std::string, db::BalanceData> balances = {
      {coin_text::balanceKey("020000000003", one.pubHash), balanceRow(one, "020000000003", 0.5)}};
  WalletCardData data;
  data.coin = coinOf({{"currencyId", "020000000003"}, {"dapp_symbol", "BTC"}, {"name", "Bitcoin"}});
  data.keystores = {keystoreRow(one, 0), keystoreRow(two, 1)};
  data.balances = &balances;
  // An index other than 0, so that the signals below cannot match by a default value.
  data.index = 3;
  WalletListItemView card;
  card.resize(360, 300);
  card.show();
  card.setData(data);
  EXPECT_EQ(card.expansion(), 0.0);
  EXPECT_EQ(card.totalLabel()->text(), "0.5");

  data.selected = true;
  card.setData(data);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 1.0; }));
  ASSERT_NE(card.keystoreRow(1), nullptr);
  QStringList texts;
  for (auto* label : card.keystoreRow(0)->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains("Wallet 1"));
  EXPECT_TRUE(texts.contains(QString::fromStdString(one.getBitcoin(true))))
      << "the main network's address on the main network";
  EXPECT_TRUE(texts.contains("0.5 BTC"));

  QSignalSpy cards(&card, &WalletListItemView::cardTapped);
  QSignalSpy coins(&card, &WalletListItemView::coinSelected);
  // The second row is tapped, so a card that reported its first wallet would fail.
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
  // Long enough to leave the end position, too short to reach the other one.
  apptest::spin(std::chrono::milliseconds(30));
  const double standing = card.expansion();
  data.selected = true;
  card.setData(data);
  // No events run between the two readings, so the values must be exactly equal.
  EXPECT_EQ(card.expansion(), standing);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 1.0; }));
  data.selected = false;
  card.setData(data);
  ASSERT_TRUE(apptest::waitUntil([&] { return card.expansion() == 0.0; }));
  EXPECT_FALSE(card.keystoreRow(0)->isVisible());
}

TEST(GuideTest, DemoNumbersStayInTheirRangesAndAddUp) {
  // A fixed seed gives the same 2000 draws in every run, so a failure can be repeated.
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
  // The guide draws its own numbers, so the labels are compared with guide.demo() and not with
  // fixed amounts.
  EXPECT_EQ(total->text(), frame::DecimalPattern::amount(guide.demo().total()));
  QStringList amounts;
  for (auto* label : guide.findChildren<QLabel*>("guideAmount")) amounts << label->text();
  EXPECT_EQ(amounts,
            QStringList({frame::DecimalPattern::amount(guide.demo().amounts[0]) + " ZOR",
                         frame::DecimalPattern::amount(guide.demo().amounts[1]) + " ZOR"}));
}

}  // namespace
}  // namespace zw::home
