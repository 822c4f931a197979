#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include "bridge/tasks.h"
#include "common/app_config.h"
#include "frame/defines/app_colors.h"
#include "frame/widget/elided_label.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"
#include "sheets/keystore_selector_bottom_widget.h"
#include "sheets/row_text.h"
#include "sheets/sheet_test_support.h"
#include "sheets/sheets.h"
#include "support/app_test_support.h"
#include "support/contrast.h"
#include "support/sheet_input.h"
#include "support/tool_tip.h"
#include "wallet_test_support.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;

// A wallet's name has no bound on its length, nor any blank it must hold.
constexpr const char* kLongName = "Wallet3SavingsForTheHouseDepositAndTheCarAndTheHoliday";

class KeystoreSelectorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    for (int k = 1; k <= 3; ++k) {
      keystore::ZorId id;
      id.citizenId = "000100000000000" + std::to_string(k);
      id.accountNum = k;
      keystores_.push_back(wallet::testing::makeKeystore(wallet::testing::testPrivateKey(k), "pass",
                                                         id,
                                                         k == 2   ? ""
                                                         : k == 3 ? kLongName
                                                                  : "Wallet 1"));
    }
    keystore::ScryptKdfParams::setFreshCost(keystore::ScryptKdfParams::kStandardCost);
  }

  KeystoreSelectorTest() : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    testing::useEnglish();
    servicesDb_ = testing::freshServicesDb();
    servicesDb_->keystore().deleteAll();
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.reset("/");
  }
  ~KeystoreSelectorTest() override {
    navigator_.reset("/");
    bridge::Tasks::waitForIdle();
    config::setNetwork(Network::MAIN_NET);
  }

  // Stored with priorities that put the third first and the first last.
  void storeAll() {
    const int64_t priorities[] = {30, 20, 10};
    for (size_t i = 0; i < keystores_.size(); ++i) {
      servicesDb_->keystore().insertOrUpdate(
          db::KeystoreData(keystores_[i].pubHash, priorities[i], keystores_[i].toJson().dump()));
    }
  }

  KeystoreSelectorBottomWidget* shownSheet() {
    auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
    auto* sheet = frame ? qobject_cast<KeystoreSelectorBottomWidget*>(frame->content()) : nullptr;
    return sheet && sheet->controller()->isLoaded() && apptest::takesInput(sheet) ? sheet : nullptr;
  }

  static inline std::vector<keystore::Keystore> keystores_;
  std::shared_ptr<db::ServicesDb> servicesDb_;
  frame::Navigator navigator_;
};

TEST_F(KeystoreSelectorTest, RowsFollowThePriorityAndATapChoosesThatKeystore) {
  storeAll();
  auto task = chooseKeystore(&navigator_);
  ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
  KeystoreSelectorBottomWidget* sheet = shownSheet();
  const std::vector<KeystoreRow>& rows = sheet->controller()->rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, QString::fromUtf8(kLongName));
  EXPECT_EQ(rows[1].name, QString());
  EXPECT_EQ(rows[1].badge, QStringLiteral("_")) << "an empty name shows a blank badge";
  EXPECT_EQ(rows[2].badge, QStringLiteral("W"));
  EXPECT_EQ(rows[0].zorId, QString::fromStdString(keystores_[2].getZorId()));
  EXPECT_EQ(rows[0].ethereum, QString::fromStdString(keystores_[2].getEthereum()));
  EXPECT_EQ(rows[0].bitcoin, QString::fromStdString(keystores_[2].getBitcoin(true)));
  ASSERT_EQ(sheet->cards().size(), 3u);

  QTest::mouseClick(sheet->cards()[1], Qt::LeftButton);
  const std::optional<keystore::Keystore> chosen = apptest::await(std::move(task));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->toJson(), keystores_[1].toJson()) << "the whole record, crypto included";
}

// Which wallet a page or a partner learns is a choice: an Enter pressed as
// the wallets come up (meant for the page) or the second click of what
// opened the sheet does not make it for the person.
TEST_F(KeystoreSelectorTest, AStrayEnterAsTheWalletsShowChoosesNone) {
  storeAll();
  QApplication::setActiveWindow(&navigator_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator_));
  auto task = chooseKeystore(&navigator_, QStringLiteral("https://shop.example:443"));
  KeystoreSelectorBottomWidget* sheet = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
    sheet = frame ? qobject_cast<KeystoreSelectorBottomWidget*>(frame->content()) : nullptr;
    return sheet && !sheet->cards().empty() && QApplication::focusWidget() == sheet->cards()[0];
  }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Through the window, as a real click comes.
  QTest::mouseDClick(navigator_.windowHandle(), Qt::LeftButton, {},
                     sheet->cards()[1]->mapTo(&navigator_, sheet->cards()[1]->rect().center()));
  apptest::settleEvents();
  auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  ASSERT_TRUE(frame != nullptr && frame->content() == sheet) << "chosen without a choice";
  EXPECT_FALSE(task.isReady());
  EXPECT_EQ(QApplication::focusWidget(), sheet->cards()[0]) << "a refused click moved the focus";

  ASSERT_TRUE(waitUntil([&] { return apptest::takesInput(sheet); }));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  const std::optional<keystore::Keystore> chosen = apptest::await(std::move(task));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->pubHash, keystores_[2].pubHash) << "the first card, by priority";
}

// A wallet whose stored keystore is damaged cannot sign, and costs only
// itself: the others stay on offer in their order, and one is chosen.
TEST_F(KeystoreSelectorTest, ADamagedWalletLeavesTheOthersOnOffer) {
  storeAll();
  const apptest::CutKeystore cut(keystores_[1].pubHash);
  auto task = chooseKeystore(&navigator_);
  ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
  KeystoreSelectorBottomWidget* sheet = shownSheet();
  const std::vector<KeystoreRow>& rows = sheet->controller()->rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].pubHash, QString::fromStdString(keystores_[2].pubHash));
  EXPECT_EQ(rows[1].pubHash, QString::fromStdString(keystores_[0].pubHash));
  ASSERT_EQ(sheet->cards().size(), 2u);

  QTest::mouseClick(sheet->cards()[1], Qt::LeftButton);
  const std::optional<keystore::Keystore> chosen = apptest::await(std::move(task));
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(chosen->pubHash, keystores_[0].pubHash);
}

// A service outside the wallet that asks for one is named, as plain text;
// the wallet's own questions name nobody.
TEST_F(KeystoreSelectorTest, AServiceThatAsksIsNamedAboveTheWallets) {
  storeAll();
  for (const std::optional<QString>& asker :
       {std::optional<QString>(QStringLiteral("https://<b>shop</b>.example:8443")),
        std::optional<QString>()}) {
    auto task = chooseKeystore(&navigator_, asker);
    ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
    QLabel* label = shownSheet()->askerLabel();
    ASSERT_EQ(label != nullptr, asker.has_value());
    if (label) {
      EXPECT_EQ(label->text(), *asker);
      EXPECT_EQ(label->textFormat(), Qt::PlainText);
      EXPECT_TRUE(label->isVisible());
    }
    QTest::mouseClick(shownSheet()->cards()[0], Qt::LeftButton);
    const std::optional<keystore::Keystore> chosen = apptest::await(std::move(task));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->pubHash, keystores_[2].pubHash);
  }
}

// Seen through the window: the list stood at its least height with a card
// and a third in sight, addresses were cut off mid-way and drawn in the
// window's text colour on the card's fill, the keyboard was nowhere until
// Tab, the list itself was a stop with no mark, and a light badge carried a
// white letter.
TEST_F(KeystoreSelectorTest, EveryWalletReadsWholeAndTheKeyboardStartsOnTheFirst) {
  storeAll();
  QApplication::setActiveWindow(&navigator_);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator_));
  for (const frame::Brightness look : {frame::Brightness::Dark, frame::Brightness::Light}) {
    SCOPED_TRACE(look == frame::Brightness::Dark ? "dark" : "light");
    frame::Theme::apply(look);
    auto task = chooseKeystore(&navigator_, QStringLiteral("https://shop.example:443"));
    ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
    KeystoreSelectorBottomWidget* sheet = shownSheet();
    ASSERT_EQ(sheet->cards().size(), 3u);
    apptest::settleEvents();

    // As many cards in sight as the list's greatest height holds.
    auto* list = sheet->findChild<QScrollArea*>();
    ASSERT_NE(list, nullptr);
    int cardsHeight = 0;
    for (QPushButton* card : sheet->cards()) cardsHeight += card->height();
    EXPECT_GE(list->viewport()->height(), std::min(cardsHeight, list->maximumHeight() - 8))
        << "cards of " << cardsHeight;

    const QImage seen = navigator_.grab().toImage();
    for (size_t i = 0; i < sheet->cards().size(); ++i) {
      SCOPED_TRACE(i);
      QPushButton* card = sheet->cards()[i];
      const KeystoreRow& row = sheet->controller()->rows()[i];
      // Within the list's width whatever its name: a long name made the card
      // wider, and its addresses ran out of the sheet. The name is cut
      // instead, and whole in its tooltip.
      EXPECT_LE(card->width(), list->viewport()->width());
      auto* name = card->findChild<frame::ElidedLabel*>(QStringLiteral("keystoreName"));
      ASSERT_NE(name, nullptr);
      EXPECT_EQ(name->fullText(), row.name);
      EXPECT_EQ(name->isCut(), row.name == QString::fromUtf8(kLongName));
      if (name->isCut()) {
        EXPECT_EQ(apptest::shownToolTip(name), row.name);
      }
      if (!list->viewport()->rect().contains(
              QRect(card->mapTo(list->viewport(), QPoint()), card->size()))) {
        continue;  // below the list's greatest height
      }
      // Inside its ring (a focused card wears one), beside its text.
      const QRgb fill =
          seen.pixel(card->mapTo(&navigator_, QPoint(card->width() - 5, card->height() / 2)));
      for (const QString& address : {row.zorId, row.ethereum, row.bitcoin}) {
        RowText* value = nullptr;
        for (auto* text : card->findChildren<RowText*>()) {
          if (text->text() == address) value = text;
        }
        ASSERT_NE(value, nullptr) << address.toStdString() << " is not shown";
        EXPECT_FALSE(value->elided()) << address.toStdString();
        EXPECT_GE(value->height(), value->heightForWidth(value->width())) << address.toStdString();
        const QRect drawn(value->mapTo(&navigator_, QPoint()), value->size());
        EXPECT_GE(apptest::strongestContrast(seen, drawn, fill), 4.5) << address.toStdString();
      }
      // The badge's letter reads on its colour (large bold text: 3 to 1),
      // within the square the round badge holds.
      auto* badge = card->findChild<QLabel*>(QStringLiteral("keystoreBadge"));
      const QRect area(badge->mapTo(&navigator_, QPoint()), badge->size());
      const QRgb ground = seen.pixel(area.left() + 8, area.center().y());
      EXPECT_GE(apptest::strongestContrast(seen, area.adjusted(6, 6, -6, -6), ground), 3.0)
          << QColor::fromRgb(ground).name().toStdString();
    }

    EXPECT_EQ(QApplication::focusWidget(), sheet->cards()[0]);
    for (int press = 0; press < 6; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      EXPECT_NE(QApplication::focusWidget(), list) << "the list is no stop of its own";
    }
    for (int press = 0; press < 10 && QApplication::focusWidget() != sheet->cards()[1]; ++press) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), sheet->cards()[1]);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    const std::optional<keystore::Keystore> chosen = apptest::await(std::move(task));
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(chosen->pubHash, keystores_[1].pubHash);
  }
}

TEST_F(KeystoreSelectorTest, TestNetworksShowTheTestBitcoinAddress) {
  storeAll();
  config::setNetwork(Network::TEST_NET);
  auto task = chooseKeystore(&navigator_);
  ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
  EXPECT_EQ(shownSheet()->controller()->rows()[0].bitcoin,
            QString::fromStdString(keystores_[2].getBitcoin(false)));
  QTest::keyClick(navigator_.currentWidget(), Qt::Key_Escape);
  EXPECT_EQ(apptest::await(std::move(task)), std::nullopt);
}

TEST_F(KeystoreSelectorTest, NoKeystoreOrAnUnreadableOneLeavesOnlyTheCloseControl) {
  for (const bool damaged : {false, true}) {
    if (damaged) servicesDb_->keystore().insertOrUpdate(db::KeystoreData("aa", 1, "{not json"));
    auto task = chooseKeystore(&navigator_);
    ASSERT_TRUE(waitUntil([&] { return shownSheet() != nullptr; }));
    EXPECT_TRUE(shownSheet()->cards().empty()) << damaged;
    QTest::keyClick(navigator_.currentWidget(), Qt::Key_Escape);
    EXPECT_EQ(apptest::await(std::move(task)), std::nullopt) << damaged;
  }
}

}  // namespace
}  // namespace zw::sheets
