// The program's wiring on the real window: links from outside and from a
// notice reach the real send sheet filled in, the web layer's keystore
// question is the real selector, and the address book renames with the
// real text editor.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "database/db_config.h"
#include "frame/defines/background_support.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/qr_scan_with_address_book_view.h"
#include "frame/widget/sheet_host.h"
#include "home/home_ports.h"
#include "screens/notification/notice_dialog.h"
#include "screens/notification/notification_popup_widget.h"
#include "sheets/keystore_selector_bottom_widget.h"
#include "sheets/send_bottom_widget.h"
#include "sheets/text_edit_bottom_widget.h"
#include "support/app_test_support.h"
#include "support/fed_frames.h"
#include "support/qr_images.h"
#include "support/sheet_input.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"
#include "web/webview/web_ports.h"

namespace zw::shell {
namespace {

using apptest::waitUntil;
using namespace std::chrono_literals;

// One started program serves all the tests of the suite, so what a test leaves in the navigator or
// the databases is there for the next one. SetUp clears the navigator; stored rows are for each
// test to remove.
class WiringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    app_ = new apptest::WalletApp();
    app_->storeDemoWallets();
    app_->start();
  }
  static void TearDownTestSuite() {
    // The payment link test starts this watch and leaves it running. It is stopped, and the stop
    // awaited, before the app is deleted, so that no link is delivered to a window that is gone.
    apptest::await(frame::BackgroundSupport::instance().stopDeliverWatch());
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override {
    // Takes down any sheet an earlier test left open, for example after a failed ASSERT.
    app_->navigator().popUntil("/");
    ASSERT_TRUE(app_->waitForRoute("/"));
  }

  // Gives null while another route is on top, the current widget is no sheet frame, or its content
  // is of another type, so it can be polled in waitUntil before the sheet has opened.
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
  // The amount is hexadecimal in the smallest unit: de0b6b3a7640000 is 10^18, which the sheet
  // shows as "1" with eighteen decimals. The account goes in without its first two characters, and
  // the recipient field must show it with them again.
  const QString link =
      QStringLiteral("zorvane://transaction?wid=000000000001&t=%1&v=de0b6b3a7640000")
          .arg(QString::fromStdString(recipient.substr(2)));

  struct Road {
    const char* name;
    std::function<void()> deliver;
  };
  // An ASSERT that fails inside one of these lambdas leaves only the lambda. The loop goes on and
  // then fails at its own wait for the send sheet.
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
         const home::HomePorts::NoticePopup show = home::HomePorts::of(&app_->window()).noticePopup;
         ASSERT_TRUE(show);
         // Held and not awaited: the notice stays open until it is answered, and the click that
         // does so comes further down.
         auto shown = show(std::move(popups));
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
    // The pointer is set inside the condition, so once the wait succeeds send is the open sheet.
    ASSERT_TRUE(waitUntil(
        [&] { return (send = sheet<sheets::SendBottomWidget>("send")) != nullptr; }, 10s));
    // The sheet can be on top before the link's values are in its fields, so the fields are read
    // only after the amount has appeared.
    ASSERT_TRUE(waitUntil([&] { return !send->amountField()->text().isEmpty(); }));
    // Only the field's text is lowered, which lets the sheet show the account in mixed case but
    // needs the demo account to be lower case.
    EXPECT_EQ(send->recipientField()->text().toLower().toStdString(), recipient);
    EXPECT_EQ(send->amountField()->text(), QStringLiteral("1"));
    // The sheet must be gone before the next road is tried, or the wait above would be met by the
    // sheet of the previous road.
    app_->navigator().popUntil("/");
    ASSERT_TRUE(app_->waitForRoute("/"));
  }
}

TEST_F(WiringTest, TheWebLayersKeystoreQuestionIsTheRealSelector) {
  auto answer = web::sheetOpener(&app_->window())->selectKeystore();
  sheets::KeystoreSelectorBottomWidget* selector = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] {
        selector = sheet<sheets::KeystoreSelectorBottomWidget>("keystore_selector");
        // Both demo wallets must have their cards, since the second is clicked, and the sheet must
        // already take input when the click comes.
        return selector && selector->cards().size() == 2 && apptest::takesInput(selector);
      },
      10s));
  QTest::mouseClick(selector->cards()[1], Qt::LeftButton);
  const std::optional<keystore::Keystore> chosen = apptest::await(std::move(answer));
  ASSERT_TRUE(chosen.has_value());
  const auto& wallets = testnet::DemoData::wallets();
  // Which wallet the second card stands for is not fixed here, so either name will do.
  EXPECT_TRUE(chosen->name == wallets[0].name || chosen->name == wallets[1].name) << chosen->name;
  EXPECT_TRUE(app_->waitForRoute("/")) << "the selector closed with the choice";
}

// Renaming a favourite in the recipient picker opens the real text editor,
// and the camera waits meanwhile: a code in view while the person types
// does not end the picker; once the editor is gone the camera reads again.
TEST_F(WiringTest, RenamingARecipientPausesTheCameraUntilTheEditorCloses) {
  const std::string recipient = "00112233445566778899";
  db::personalizeDb()->addressBook().insertOrUpdate(db::AddressBookData(
      "000000000001", recipient, "Old name", 1, std::chrono::system_clock::now(), 1, "{}"));
  auto frames = std::make_unique<apptest::FedFrames>();
  // The picker takes over the frames when it opens. This raw pointer is good only as long as the
  // picker keeps them, so the camera is not touched after the last code is fed.
  apptest::FedFrames* camera = frames.get();
  std::optional<QString> picked;
  // Kept apart from picked, which is also empty when the picker closes without a choice.
  bool ended = false;
  // A coroutine lambda reads its captures from the lambda object each time it resumes, so pick
  // needs a name and must live until the picker ends; calling a temporary lambda would leave them
  // dangling.
  auto pick = [&]() -> QCoro::Task<void> {
    picked = co_await frame::QrScanWithAddressBookView::open(frame::AddressBookType::ZOR,
                                                             std::move(frames), &app_->navigator());
    ended = true;
  };
  auto picking = pick();
  frame::QrScanWithAddressBookView* view = nullptr;
  QToolButton* rename = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    view = qobject_cast<frame::QrScanWithAddressBookView*>(app_->navigator().currentWidget());
    // The view may be there before its address rows are, so the wait goes on until the stored
    // favourite's button exists.
    rename = view ? view->findChild<QToolButton*>("renameButton") : nullptr;
    return rename != nullptr;
  }));
  EXPECT_TRUE(camera->running);

  QTest::mouseClick(rename, Qt::LeftButton);
  sheets::TextEditBottomWidget* editor = nullptr;
  ASSERT_TRUE(waitUntil(
      [&] { return (editor = sheet<sheets::TextEditBottomWidget>("text_edit")) != nullptr; }));
  EXPECT_FALSE(camera->running) << "the camera is paused while the editor is open";
  camera->feed(apptest::qrImage("0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"));
  // Runs the event loop for a while, so that a code wrongly read during the pause would have time
  // to end the picker before the check.
  apptest::spin(300ms);
  EXPECT_FALSE(ended) << "a code seen meanwhile does not end the picker";

  QLineEdit* field = editor->field()->lineEdit();
  QTest::mouseClick(field, Qt::LeftButton);
  // Selects the old name so that typing replaces it; otherwise the new text would be added to "Old
  // name".
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(field, "Savings");
  QTest::keyClick(field, Qt::Key_Return);
  // Return only starts the saving, so the row is polled until the new name is in the database.
  ASSERT_TRUE(waitUntil([&] {
    const auto row = db::personalizeDb()->findAddress("000000000001", recipient).getSingleOrNull();
    return row && row->name == "Savings";
  }));
  ASSERT_TRUE(waitUntil([&] { return camera->running; }, 5s)) << "the camera resumes";
  const auto& toast = frame::Feedback::instance().current();
  ASSERT_TRUE(toast.has_value());
  EXPECT_EQ(toast->text, frame::tr_("wallet_send_address_book_edit_modify_done"));
  // The camera is running again by now, so this also shows that the code fed during the pause was
  // dropped and not kept for later.
  EXPECT_FALSE(ended);

  // The same code as before: the only difference is that the camera now reads, which proves the
  // pause was what held it back.
  camera->feed(apptest::qrImage("0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"));
  ASSERT_TRUE(waitUntil([&] { return ended; }, 10s));
  EXPECT_EQ(picked, QStringLiteral("0x3c44cdddb6a900fa2b585dd299e03d12fa4293bc"));
  // The databases outlive this test along with the shared app, so the favourite is removed for the
  // tests after it.
  db::personalizeDb()->addressBook().deleteAll();
}

}  // namespace
}  // namespace zw::shell
