// The program's wiring on the real window: links from outside and from a
// notice reach the real send sheet filled in, and the web layer's keystore
// question is the real selector.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "defines/background_support.h"
#include "screen/notification/notice_dialog.h"
#include "screen/notification/notification_popup_widget.h"
#include "screen/wallet/home_ports.h"
#include "screen/wallet/sheets/keystore_selector_bottom_widget.h"
#include "screen/wallet/sheets/send_bottom_widget.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"
#include "widget/navigator.h"
#include "widget/sheet_host.h"
#include "widget/webview/web_ports.h"

namespace zw::shell {
namespace {

using apptest::waitUntil;
using namespace std::chrono_literals;

class WiringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = new apptest::WalletApp();
    app_->storeDemoWallets();
    app_->start();
  }
  static void TearDownTestSuite() {
    apptest::await(frame::BackgroundSupport::instance().stopDeliverWatch());
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override {
    app_->navigator().popUntil("/");
    ASSERT_TRUE(app_->waitForRoute("/"));
  }

  template <class W>
  static W* sheet(const char* route) {
    if (app_->navigator().currentName() != route) return nullptr;
    auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    return frame ? qobject_cast<W*>(frame->content()) : nullptr;
  }

  static apptest::WalletApp* app_;
};

apptest::WalletApp* WiringTest::app_ = nullptr;

// One payment link (1 ZOR to the second demo wallet) by every road it comes.
TEST_F(WiringTest, APaymentLinkOpensTheSendSheetFilledIn) {
  const std::string recipient = testnet::DemoData::wallets()[1].zorAccount;
  const QString link =
      QStringLiteral("zorvane://transaction?wid=000000000001&t=%1&v=de0b6b3a7640000")
          .arg(QString::fromStdString(recipient.substr(2)));

  struct Road {
    const char* name;
    std::function<void()> deliver;
  };
  const std::vector<Road> roads = {
      {"a link stored for the running program",
       [&] {
         apptest::await(frame::BackgroundSupport::instance().startDeliverWatch());
         apptest::await(frame::BackgroundSupport::pendingScheme(link));
       }},
      {"a notice's link to the wallet",
       [&] {
         nlohmann::json notice = {{"title", "Pay"},
                                  {"contents", "<p>pay</p>"},
                                  {"link_Type", "IN"},
                                  {"link_Path", link.toStdString()},
                                  {"seq", "1"}};
         std::vector<net::Popup> popups = {net::Popup::fromJson(notice)};
         ASSERT_TRUE(home::HomePorts::noticePopup());
         auto shown = home::HomePorts::noticePopup()(std::move(popups));
         ASSERT_TRUE(waitUntil([] {
           return qobject_cast<screens::NoticeDialog*>(app_->navigator().currentWidget());
         }));
         auto* dialog = qobject_cast<screens::NoticeDialog*>(app_->navigator().currentWidget());
         auto* popup = qobject_cast<screens::NotificationPopupWidget*>(dialog->content());
         ASSERT_NE(popup, nullptr);
         EXPECT_EQ(popup->doNotShowTodayButton(), nullptr) << "asked for, not the start-up's";
         auto* page = popup->findChild<screens::NoticePage*>();
         ASSERT_NE(page, nullptr);
         QTest::mouseClick(page, Qt::LeftButton);
       }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    road.deliver();
    sheets::SendBottomWidget* send = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (send = sheet<sheets::SendBottomWidget>("send")) != nullptr; }, 10s));
    ASSERT_TRUE(waitUntil([&] { return !send->amountField()->text().isEmpty(); }));
    EXPECT_EQ(send->recipientField()->text().toLower().toStdString(), recipient);
    EXPECT_EQ(send->amountField()->text(), QStringLiteral("1"));
    app_->navigator().popUntil("/");
    ASSERT_TRUE(app_->waitForRoute("/"));
  }
}

TEST_F(WiringTest, TheWebLayersKeystoreQuestionIsTheRealSelector) {
  auto answer = web::sheetOpener()->selectKeystore();
  sheets::KeystoreSelectorBottomWidget* selector = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        selector = sheet<sheets::KeystoreSelectorBottomWidget>("keystore_selector");
        return selector && selector->cards().size() == 2;
      },
      10s));
  QTest::mouseClick(selector->cards()[1], Qt::LeftButton);
  const std::optional<keystore::Keystore> chosen = apptest::await(std::move(answer));
  ASSERT_TRUE(chosen.has_value());
  const auto& wallets = testnet::DemoData::wallets();
  EXPECT_TRUE(chosen->name == wallets[0].name || chosen->name == wallets[1].name) << chosen->name;
  EXPECT_TRUE(app_->waitForRoute("/")) << "the selector closed with the choice";
}

}  // namespace
}  // namespace zw::shell
