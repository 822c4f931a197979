#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "bridge/tasks.h"
#include "common/app_config.h"
#include "frame/defines/app_colors.h"
#include "sheets/keystore_selector_bottom_widget.h"
#include "sheets/sheet_test_support.h"
#include "sheets/sheets.h"
#include "support/app_test_support.h"
#include "wallet_test_support.h"
#include "frame/widget/sheet_host.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;

class KeystoreSelectorTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    keystore::ScryptKdfParams::setFreshCost({1024, 1, 1});
    for (int k = 1; k <= 3; ++k) {
      keystore::ZorId id;
      id.citizenId = "000100000000000" + std::to_string(k);
      id.accountNum = k;
      keystores_.push_back(
          wallet::testing::makeKeystore(wallet::testing::testPrivateKey(k), "pass", id,
                                        k == 2 ? "" : "Wallet " + std::to_string(k)));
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
    return sheet && sheet->controller()->isLoaded() ? sheet : nullptr;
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
  EXPECT_EQ(rows[0].name, QStringLiteral("Wallet 3"));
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
