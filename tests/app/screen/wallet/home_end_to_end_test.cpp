// The home screen in the real main window against the local test network
// with the demo wallets: balances of every chain, a coin's detail with its
// history and a new transaction, the coin order editor, the width switch
// and the Bitcoin key export.
#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "database/db_config.h"
#include "defines/translations.h"
#include "keystore/bitcoin_wif_tools.h"
#include "screen/wallet/coin_order_controller.h"
#include "screen/wallet/detail_top_block.h"
#include "screen/wallet/history_row_view.h"
#include "screen/wallet/home_ports.h"
#include "screen/wallet/sheets/receive_bottom_widget.h"
#include "screen/wallet/sheets/send_bottom_widget.h"
#include "screen/wallet/wallet_btc_detail_view.h"
#include "screen/wallet/wallet_coin_order_edit.h"
#include "screen/wallet/wallet_detail_page.h"
#include "screen/wallet/wallet_detail_view.h"
#include "screen/wallet/wallet_list_item_view.h"
#include "screen/wallet/wallet_list_view.h"
#include "screen/wallet/wallet_main.h"
#include "screen/wallet/wallet_main_controller.h"
#include "screen/wallet/wallet_non_selected_view.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"
#include "widget/feedback.h"
#include "widget/qr_code_widget.h"
#include "widget/sheet_host.h"

namespace zw::home {
namespace {

using apptest::waitUntil;
using namespace std::chrono_literals;

// Drives the real main window by clicks and keys against a local test network and reads the
// results from the widgets. One WalletApp is started for the whole suite; SetUp brings it back to
// the home page, and the helpers find a coin's card, expand it and open its detail. Window size,
// coin order and balances therefore carry over from test to test, so a test sets the size it needs
// and puts a changed order back. Results arrive asynchronously, which is why most steps wait for a
// condition before the next click.
std::string decodeQr(const QString& text) {
  // ZXing's Lum format reads one byte per pixel, hence the grayscale conversion. The ImageView
  // only points at the pixels, so the image has to stay alive until the read is done.
  const QImage image =
      frame::QrCodeWidget::render(text, 400).convertToFormat(QImage::Format_Grayscale8);
  const auto result = ZXing::ReadBarcode(
      ZXing::ImageView(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                       static_cast<int>(image.bytesPerLine())),
      ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode));
  return result.isValid() ? result.text() : std::string("(no code)");
}

class HomeEndToEndTest : public ::testing::Test {
 protected:
  // ZW_HOME_SHOTS=<folder>: pictures of what the tests see, to look at.
  void shot(const char* name) {
    const QByteArray folder = qgetenv("ZW_HOME_SHOTS");
    // Without the variable the function returns before the pause, so ordinary runs lose no time
    // here.
    if (folder.isEmpty()) return;
    apptest::spin(700ms);
    app_->window().grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }

  static void SetUpTestSuite() {
    WalletAppOptions options;
    options.ethereum = true;
    // Held by pointer so that the application is built and torn down at the suite's own start and
    // end, not during static initialization or program exit.
    app_ = new apptest::WalletApp(options);
    // The wallets are stored before the start, so the home page already finds them when it first
    // loads.
    app_->storeDemoWallets();
    app_->start("/wallet_main");
  }
  static void TearDownTestSuite() {
    delete app_;
    app_ = nullptr;
  }
  void SetUp() override {
    frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
    app_->navigator().popUntil("/wallet_main");
    // A fatal failure in SetUp keeps the test body from running on the wrong page.
    ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  }

  // Null while any other page is on top, so callers wait for the /wallet_main route before they
  // use it.
  WalletMain* home() const { return qobject_cast<WalletMain*>(app_->navigator().currentPage()); }
  WalletListItemView* card(const char* symbol) const {
    // Searched afresh at each call, and null while the coin is not listed, for example before
    // loading ends or when a filter hides it.
    for (auto* card : home()->listView()->cards()) {
      if (card->data().coin.dappSymbol == symbol) return card;
    }
    return nullptr;
  }
  void resize(int width, int height) {
    app_->window().resize(width, height);
    // The window system may apply a new size later, so the size is awaited; the short spin then
    // lets the layout follow.
    ASSERT_TRUE(waitUntil([&] { return app_->window().size() == QSize(width, height); }));
    apptest::spin(50ms);
  }
  // Expands the coin's card and taps the first wallet's row.
  void openCoin(const char* symbol) {
    WalletListItemView* view = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (view = card(symbol)) != nullptr; })) << symbol;
    // A click on an expanded card would collapse it, so the card is clicked only when closed. The
    // point near its corner lies outside the keystore rows.
    if (view->expansion() == 0.0) {
      QTest::mouseClick(view->findChild<QWidget*>("walletCard"), Qt::LeftButton, {},
                        QPoint(20, 20));
    }
    // The rows move while the card opens, so the tap waits for the end of the animation, where
    // expansion is exactly 1.0.
    ASSERT_TRUE(waitUntil([&] { return view->expansion() == 1.0; }));
    QTest::mouseClick(view->keystoreRow(0), Qt::LeftButton);
  }

  // In a narrow window, the coin's detail as a page of its own.
  void openDetailPage(const char* symbol, WalletDetailPage*& page, WalletDetailView*& detail) {
    // A width of 500 is below the 664 at which the home screen turns wide, so the detail opens as
    // a route and not in the side pane. The assertions here leave only this helper, so callers
    // check HasFatalFailure before they touch page or detail.
    resize(500, 800);
    openCoin(symbol);
    ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));
    page = qobject_cast<WalletDetailPage*>(app_->navigator().currentPage());
    ASSERT_NE(page, nullptr);
    detail = qobject_cast<WalletDetailView*>(page->view());
    ASSERT_NE(detail, nullptr);
  }

  static apptest::WalletApp* app_;
  using WalletAppOptions = apptest::WalletAppOptions;
};

apptest::WalletApp* HomeEndToEndTest::app_ = nullptr;

TEST_F(HomeEndToEndTest, ShowsEveryChainsBalanceOverBothDemoWallets) {
  ASSERT_NE(home(), nullptr);
  // Sums over both wallets: the detail test finds 1,250.5 ZOR in the first one, which leaves 2,501
  // of the 3,751.5 for the second.
  const std::map<std::string, QString> totals = {{"ZOR", "3,751.5"}, {"ZUSD", "900"}, {"ETH", "5"}};
  for (const auto& [symbol, total] : totals) {
    SCOPED_TRACE(symbol);
    // The card itself may still be missing, so the condition tests the pointer before it reads the
    // label.
    ASSERT_TRUE(waitUntil(
        [&] {
          auto* view = card(symbol.c_str());
          return view && view->totalLabel()->text() == total;
        },
        30s))
        << (card(symbol.c_str()) ? card(symbol.c_str())->totalLabel()->text().toStdString() : "");
    EXPECT_TRUE(card(symbol.c_str())->valueLabel()->text().endsWith(" USD") ||
                card(symbol.c_str())->valueLabel()->text().endsWith(" KRW"));
  }
  // For Bitcoin it is enough that the total has left zero; no exact amount is expected.
  ASSERT_TRUE(
      waitUntil([&] { return card("BTC") && card("BTC")->totalLabel()->text() != "0"; }, 30s));
  shot("home");

  // The chain filter shows its coins at once.
  QComboBox* filter = home()->listView()->filterBox();
  filter->setCurrentIndex(filter->findData(QStringLiteral("ETH")));
  // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test sends
  // the signal itself.
  emit filter->activated(filter->currentIndex());
  // Checked without a wait: the list has to be rebuilt by the time the signal returns.
  ASSERT_EQ(home()->listView()->cards().size(), 1u);
  EXPECT_EQ(home()->listView()->cards()[0]->data().coin.dappSymbol, "ETH");
  filter->setCurrentIndex(0);
  emit filter->activated(0);
  // Index 0 lifts the filter, and ZOR, ZUSD, ETH and BTC are all back.
  EXPECT_EQ(home()->listView()->cards().size(), 4u);
}

TEST_F(HomeEndToEndTest, TheLayoutTurnsWideAt664) {
  // One pixel either side of the limit, with the height held at 800 so that only the width
  // decides.
  resize(663, 800);
  EXPECT_FALSE(home()->isLandscape());
  EXPECT_TRUE(home()->findChild<QWidget*>("tabBar")->isVisible());
  EXPECT_FALSE(home()->findChild<QWidget*>("tabRail")->isVisible());
  resize(664, 800);
  EXPECT_TRUE(home()->isLandscape());
  EXPECT_TRUE(home()->findChild<QWidget*>("tabRail")->isVisible());
  EXPECT_FALSE(home()->findChild<QWidget*>("tabBar")->isVisible());
  EXPECT_NE(qobject_cast<WalletNonSelectedView*>(home()->detailPane()), nullptr)
      << "the guide while nothing is selected";
  resize(1000, 800);
  shot("home-wide");
  // 664 / 900 is about 0.74, under 0.75, while 664 / 800 was 0.83. The width alone would still be
  // enough.
  resize(664, 900);
  EXPECT_FALSE(home()->isLandscape()) << "narrower than 0.75 of its height";
}

TEST_F(HomeEndToEndTest, ACoinsDetailRefreshesAndShowsANewTransaction) {
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openDetailPage("ZOR", page, detail);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(
      waitUntil([&] { return detail->topBlock()->balanceLabel()->text() == "1,250.5"; }, 20s));
  ASSERT_TRUE(waitUntil([&] { return detail->rows().size() >= 2; }));

  const auto& wallet = testnet::DemoData::wallets()[0];
  const auto& other = testnet::DemoData::wallets()[1];
  // Added to the explorer while the page is already open, so only a refresh can bring it in. The
  // value "7" is shown as "7 ZOR", which means the explorer's amounts are whole coins here. The
  // wallet is the receiver, which makes the row a received one.
  app_->network().explorer().addTransaction(wallet.zorAccount,
                                            {{"blockNumber", "1400"},
                                             {"blockHash", "0xb1400"},
                                             {"transactionIndex", 0},
                                             {"hash", "0x" + std::string(64, '7')},
                                             {"from", other.zorAccount},
                                             {"to", wallet.zorAccount},
                                             {"value", "7"},
                                             {"gasUsed", "21000"},
                                             {"gasPrice", "1000000000"},
                                             {"input", "0x"},
                                             {"status", 1},
                                             {"type", "ORIGINAL"},
                                             {"timestamp", "2024-03-09T10:00:00"}});
  QTest::mouseClick(detail->topBlock()->findChild<QToolButton*>("detailRefresh"), Qt::LeftButton);
  // The new transaction has to become the first row. The list may be empty while it reloads, so
  // that is tested before rows()[0] is read.
  ASSERT_TRUE(waitUntil(
      [&] {
        return !detail->rows().empty() && detail->rows()[0]->model().title == "7 ZOR received";
      },
      20s));
  EXPECT_EQ(detail->rows()[0]->model().kind, HistoryRowModel::Kind::Received);
  shot("coin-detail");

  // A row opens the history detail sheet; Esc closes it.
  QTest::mouseClick(detail->rows()[0], Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "history_detail"; }));
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  // The sheet must be gone before the back button beneath it is clicked.
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));

  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

// The detail's buttons reach the program's real transaction sheets: the
// send sheet of the coin's account, empty, and the receive sheet with its
// address.
TEST_F(HomeEndToEndTest, TheDetailsSendAndReceiveButtonsOpenTheRealSheets) {
  WalletDetailPage* page = nullptr;
  WalletDetailView* detail = nullptr;
  openDetailPage("ZOR", page, detail);
  if (HasFatalFailure()) return;
  // Asked again after each sheet opens, because it looks at whatever is on top at that moment. It
  // gives null when that is not a SheetFrame, and the casts below pass the null on to the
  // assertions.
  auto sheetContent = [&]() -> QWidget* {
    auto* frame = qobject_cast<frame::SheetFrame*>(app_->navigator().currentWidget());
    return frame ? frame->content() : nullptr;
  };

  QTest::mouseClick(detail->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "send"; }));
  auto* send = qobject_cast<sheets::SendBottomWidget*>(sheetContent());
  ASSERT_NE(send, nullptr);
  // An untouched recipient field is not blank: it already holds the 0x prefix.
  EXPECT_EQ(send->recipientField()->text(), QStringLiteral("0x")) << "nothing prefilled";
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));

  QTest::mouseClick(detail->receiveButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return app_->navigator().currentName() == "receive"; }));
  auto* receive = qobject_cast<sheets::ReceiveBottomWidget*>(sheetContent());
  ASSERT_NE(receive, nullptr);
  const auto& wallet = testnet::DemoData::wallets()[0];
  // The address is filled in after the sheet appears, so an empty label is not yet a failure.
  ASSERT_TRUE(waitUntil([&] { return !receive->addressLabel()->text().isEmpty(); }));
  // Only the label is lowered, so upper-case letters in the shown address do not matter while the
  // demo account has to be lower case already.
  EXPECT_EQ(receive->addressLabel()->text().toLower().toStdString(), wallet.zorAccount);
  QTest::keyClick(app_->navigator().currentWidget(), Qt::Key_Escape);
  ASSERT_TRUE(app_->waitForRoute(WalletDetailPage::kRouteName));

  QTest::mouseClick(page->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
}

TEST_F(HomeEndToEndTest, ReorderingCoinsIsFollowedByTheHomeScreen) {
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 4; }));
  auto* list = home()->listView();
  QTest::mouseClick(list->findChild<QWidget*>("editButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
  auto* editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
  ASSERT_NE(editor, nullptr);
  auto* controller = editor->controller();
  // Entries are addressed by position below, so the lists must be complete before the first drag.
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  shot("coin-order-editor");
  using List = CoinOrderController::List;
  // ETH moves in front of ZUSD; BTC is hidden.
  ASSERT_TRUE(controller->startDrag(List::Selected, 2));
  controller->dropOnEntry(List::Selected, 1);
  controller->tap(List::Selected, 3);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  ASSERT_TRUE(waitUntil(
      [&] {
        std::string shown;
        // Joining the symbols checks order and absence together: a BTC card anywhere would change
        // the string.
        for (auto* card : home()->listView()->cards())
          shown += card->data().coin.dappSymbol.value_or("") + " ";
        return shown == "ZOR ETH ZUSD ";
      },
      10s));

  // Back to the demo order, through the editor again.
  QTest::mouseClick(list->findChild<QWidget*>("editButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
  editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
  controller = editor->controller();
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  // The saved order is now ZOR, ETH, ZUSD. ETH dropped on the free area goes to the end, and the
  // tap on the first unselected coin brings BTC back.
  ASSERT_TRUE(controller->startDrag(List::Selected, 1));
  controller->dropOnArea(List::Selected);
  controller->tap(List::Unselected, 0);
  // Leaving by the back button writes nothing.
  QTest::mouseClick(editor->findChild<QToolButton*>("backButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  // Time for an unwanted write to reach the home screen; three cards afterwards mean that the
  // edits were dropped.
  apptest::spin(200ms);
  EXPECT_EQ(home()->listView()->cards().size(), 3u);
  QTest::mouseClick(list->findChild<QWidget*>("editButton"), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/coin_list_edit"));
  // Opening the editor again makes a new page, so both pointers are taken afresh. It starts from
  // the saved order, and the same steps apply once more.
  editor = qobject_cast<WalletCoinOrderEdit*>(app_->navigator().currentPage());
  controller = editor->controller();
  ASSERT_TRUE(waitUntil([&] { return controller->loaded(); }));
  ASSERT_TRUE(controller->startDrag(List::Selected, 1));
  controller->dropOnArea(List::Selected);
  controller->tap(List::Unselected, 0);
  QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
  ASSERT_TRUE(app_->waitForRoute("/wallet_main"));
  // The order is stored for the whole suite, and the Bitcoin test needs its card, so this test
  // ends with all four shown.
  ASSERT_TRUE(waitUntil([&] { return home()->listView()->cards().size() == 4; }));
}

TEST_F(HomeEndToEndTest, TheBitcoinKeyIsShownOnlyAfterTheRightPassword) {
  // Wide enough for the side pane, so the Bitcoin detail is found in detailPane() and not as a
  // route of its own.
  resize(1000, 800);
  openCoin("BTC");
  ASSERT_TRUE(waitUntil([&] { return qobject_cast<WalletBtcDetailView*>(home()->detailPane()); }));
  auto* view = qobject_cast<WalletBtcDetailView*>(home()->detailPane());
  const auto& wallet = testnet::DemoData::wallets()[0];
  EXPECT_EQ(view->topBlock()->addressLabel()->text().toStdString(), wallet.btcAddress);

  // One answer is used up by each prompt: dismissed, wrong, then right. The click that closes the
  // panel must not ask again.
  std::vector<std::optional<QString>> answers = {std::nullopt, QString("wrong-password"),
                                                 QString(testnet::DemoData::kPassword)};
  HomePorts::setPasswordPrompt([&answers]() -> QCoro::Task<std::optional<QString>> {
    auto answer = answers.front();
    answers.erase(answers.begin());
    co_return answer;
  });
  std::vector<frame::Feedback::Kind> shown;
  std::vector<QString> texts;
  // Messages are recorded as they change, since a toast that is quickly replaced would be missed
  // by looking at the end. Changes that leave no message are skipped.
  QObject::connect(&frame::Feedback::instance(), &frame::Feedback::changed, view, [&] {
    if (const auto& current = frame::Feedback::instance().current()) {
      shown.push_back(current->kind);
      texts.push_back(current->text);
    }
  });

  // Dismissed, then wrong: an error each time, never the success toast.
  for (const char* key :
       {"wallet_send_input_password_is_empty", "wallet_send_input_password_check_error"}) {
    SCOPED_TRACE(key);
    // Emptied for each attempt, or the error of the previous one would satisfy the wait at once.
    shown.clear();
    texts.clear();
    QTest::mouseClick(view->keyButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return !shown.empty() && shown.back() == frame::Feedback::Kind::Error; }, 30s));
    EXPECT_EQ(texts.back(), frame::tr_(key));
    // The whole record is counted, so a success shown briefly before the error also fails the
    // test.
    EXPECT_EQ(std::count(shown.begin(), shown.end(), frame::Feedback::Kind::Success), 0);
    EXPECT_FALSE(view->isKeyShown());
    EXPECT_TRUE(view->keyText()->text().isEmpty());
  }

  shown.clear();
  QTest::mouseClick(view->keyButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return view->isKeyShown(); }));
  EXPECT_EQ(shown.back(), frame::Feedback::Kind::Success);
  EXPECT_FALSE(frame::Feedback::instance().isProgress()) << "the progress overlay is down";
  // Worked out from the demo wallet's private key, so the view is compared with an independent
  // value.
  const std::string wif = keystore::BitcoinWifTools::wifFromPrivateKey(wallet.privateKey, true);
  EXPECT_EQ(view->keyText()->text().toStdString(), wif);
  EXPECT_EQ(view->addressText()->text().toStdString(), wallet.btcAddress);
  // The address code carries the bitcoin: prefix and the key code the bare key. decodeQr draws the
  // widget's text anew, so this checks the content and not the pixels on screen.
  EXPECT_EQ(decodeQr(view->addressCode()->text()), "bitcoin:" + wallet.btcAddress);
  EXPECT_EQ(decodeQr(view->keyCode()->text()), wif);
  EXPECT_EQ(view->keyButton()->text(), frame::tr_("close"));
  shot("bitcoin-key");

  // A copied key leaves the clipboard after its lifetime; other text stays.
  WalletBtcDetailView::setClipboardLifetime(300ms);
  view->copyKey();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), wif);
  ASSERT_TRUE(waitUntil([&] { return QApplication::clipboard()->text().isEmpty(); }));
  view->copyKey();
  QApplication::clipboard()->setText("something else");
  // Twice the lifetime, so the timed clearing has had its chance to wipe the other text.
  apptest::spin(600ms);
  EXPECT_EQ(QApplication::clipboard()->text(), "something else");
  // The lifetime is a static setting, so it would otherwise stay at 300 ms after this test.
  WalletBtcDetailView::setClipboardLifetime(60s);

  QTest::mouseClick(view->keyButton(), Qt::LeftButton);
  // Closing takes effect within the click, with no password and no wait.
  EXPECT_FALSE(view->isKeyShown());
  EXPECT_TRUE(view->keyText()->text().isEmpty()) << "the key is gone from the panel";
  // The prompt holds a reference to the local answers, so it is removed before they go out of
  // scope.
  HomePorts::setPasswordPrompt(nullptr);

  // Tapping the selected coin again brings the guide back.
  openCoin("BTC");
  // The card was still expanded, so openCoin skipped the click on it and tapped the wallet row
  // alone.
  EXPECT_NE(qobject_cast<WalletNonSelectedView*>(home()->detailPane()), nullptr);
}

}  // namespace
}  // namespace zw::home
