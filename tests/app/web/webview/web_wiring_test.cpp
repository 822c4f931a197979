// The web layer on the program's real window: the receiver around the whole
// window, the shell port over the real navigator, sheets and toast slot.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "frame/defines/background_support.h"
#include "frame/defines/translations.h"
#include "frame/widget/app_window.h"
#include "frame/widget/feedback.h"
#include "frame/widget/navigator.h"
#include "frame/widget/ports.h"
#include "frame/widget/sheet_host.h"
#include "sheets/partner_signing_sheet.h"
#include "support/app_test_support.h"
#include "support/wallet_app.h"
#include "testnet/demo/demo_wallets.h"
#include "web/scheme/scheme_handleable_widget.h"
#include "web/webview/alert_sheet.h"
#include "web/webview/frame_web_shell.h"
#include "web/webview/zor_wallet_web_handler.h"
#include "web_fakes.h"

namespace zw::web {
namespace {

using apptest::waitUntil;
using frame::Feedback;
using namespace std::chrono_literals;

class WebWiringTest : public ::testing::Test {
 protected:
  void TearDown() override {
    apptest::await(frame::BackgroundSupport::instance().stopDeliverWatch());
    Feedback::instance().dismiss();
  }
};

TEST_F(WebWiringTest, TheReceiverWrapsTheWindowAndStoredLinksReachTheRealShell) {
  apptest::WalletApp app;
  app.storeDemoWallets();
  auto sheets = std::make_shared<test::FakeSheetOpener>();
  app.start();
  ASSERT_TRUE(app.waitForRoute("/"));
  frame::provide<SheetOpener>(app.window(), sheets);

  // Everything the window shows sits inside the receiver.
  auto* receiver = qobject_cast<SchemeHandleableWidget*>(app.window().screenLock().parentWidget());
  ASSERT_NE(receiver, nullptr);
  EXPECT_EQ(receiver->parentWidget(), &app.window());
  EXPECT_EQ(receiver->child(), &app.window().screenLock());
  EXPECT_NE(dynamic_cast<FrameWebShell*>(webShell(&app.window()).get()), nullptr);

  auto& support = frame::BackgroundSupport::instance();
  apptest::await(support.startDeliverWatch());
  const QString token = QString::fromLatin1(testnet::DemoData::kTokenCurrencyId);
  apptest::await(frame::BackgroundSupport::pendingScheme(
      QStringLiteral("zorvane://transaction?wid=%1&t=0000000000000000ab12&v=de0b6b3a7640000").arg(token)));
  ASSERT_TRUE(waitUntil([&] { return !sheets->sendSheets.empty(); }));
  const SendSheetRequest& request = sheets->sendSheets.front();
  EXPECT_EQ(request.coin.currencyId.value_or(""), token.toStdString());
  EXPECT_EQ(request.networkCoin.currencyId.value_or(""), "000000000001");
  EXPECT_EQ(request.recipient, "0x0000000000000000ab12");
  EXPECT_EQ(request.baseUnits, chain::BigInt("1000000000000000000"));
  EXPECT_DOUBLE_EQ(request.value, 1.0);

  // A link the wallet does not offer ends as a toast in the window's slot.
  apptest::await(frame::BackgroundSupport::pendingScheme(QStringLiteral("zorvane://storecoupon")));
  ASSERT_TRUE(waitUntil([] { return Feedback::instance().isShow(); }));
  EXPECT_EQ(Feedback::instance().current()->text, frame::tr_("not_supported"));
  EXPECT_EQ(sheets->sendSheets.size(), 1u);
}

// The shell port: what the web layer pushes and opens is on the window's
// navigator, and each await ends when its route does.
class FrameWebShellTest : public WebWiringTest {
 protected:
  void SetUp() override {
    app_.start();
    ASSERT_TRUE(app_.waitForRoute("/"));
  }
  static apptest::WalletApp::Options bare() {
    apptest::WalletApp::Options options;
    options.demo = false;
    return options;
  }
  frame::Navigator& navigator() { return app_.navigator(); }
  apptest::WalletApp app_{bare()};
  FrameWebShell shell_;
};

TEST_F(FrameWebShellTest, PagesAndSheetsGoOnTheNavigatorAndEndWhenPopped) {
  QPointer<QWidget> page = new QLabel(QStringLiteral("page"));
  auto pageDone = std::make_shared<apptest::detail::Finished<void>>();
  auto pageWatch = apptest::detail::finish(shell_.pushPage(page), pageDone);
  EXPECT_EQ(navigator().currentName(), FrameWebShell::kPageRoute);
  EXPECT_EQ(navigator().currentPage(), page.data());

  QPointer<QWidget> sheet = new QLabel(QStringLiteral("sheet"));
  auto sheetDone = std::make_shared<apptest::detail::Finished<void>>();
  auto sheetWatch = apptest::detail::finish(shell_.openSheet(sheet), sheetDone);
  EXPECT_EQ(navigator().routeNames(), (QStringList{"/", FrameWebShell::kPageRoute, "sheet"}));
  EXPECT_TRUE(sheet->isVisibleTo(&app_.window()));
  EXPECT_EQ(navigator().currentPage(), page.data()) << "a sheet leaves its page beneath it";

  shell_.popTop();
  ASSERT_TRUE(waitUntil([&] { return sheetDone->done; }));
  EXPECT_FALSE(pageDone->done);
  shell_.popTop();
  ASSERT_TRUE(waitUntil([&] { return pageDone->done; }));
  EXPECT_EQ(navigator().routeNames(), QStringList{"/"});
  // Ended routes are deleted later; the web layer's widgets go with them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(page.isNull());
  EXPECT_TRUE(sheet.isNull());
}

// A page that put the progress up and went without taking it down, closed
// by Esc or stalled, does not leave the window under it: a masked progress
// takes every key but Esc, and no tap ends it.
TEST_F(FrameWebShellTest, APagesProgressGoesWithThePage) {
  QPointer<QWidget> page = new QLabel(QStringLiteral("page"));
  auto pageDone = std::make_shared<apptest::detail::Finished<void>>();
  auto pageWatch = apptest::detail::finish(shell_.pushPage(page), pageDone);
  auto* handler = new ZorWalletWebViewHandler({}, nullptr, page);
  const JavaScriptHandler* show =
      handler->platformWebViewHandler().javascriptHandler(QStringLiteral("showProgressIndicator"));
  ASSERT_NE(show, nullptr);
  apptest::await((*show)(nlohmann::json::array({"busy"})));
  ASSERT_TRUE(Feedback::instance().isVeiled());

  shell_.popTop();
  ASSERT_TRUE(waitUntil([&] { return pageDone->done; }));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(page.isNull());
  EXPECT_FALSE(Feedback::instance().isVeiled());
}

// A page's "close" pops the top route, but not a sheet held open by work
// under way (a send being signed): that sheet ends when its work lets it.
TEST_F(FrameWebShellTest, APopLeavesASheetThatIsHeldOpen) {
  bool held = true;
  frame::SheetOptions options("Send");
  options.holdOpen = [&held] { return held; };
  auto done = std::make_shared<apptest::detail::Finished<frame::RouteResult>>();
  auto watch = apptest::detail::finish(
      frame::SheetHost::open(new QLabel(QStringLiteral("sending")), options, &navigator()), done);
  ASSERT_EQ(navigator().routeNames().size(), 2);

  shell_.popTop();
  apptest::spin(std::chrono::milliseconds(30));
  EXPECT_FALSE(done->done);
  EXPECT_EQ(navigator().routeNames().size(), 2);

  held = false;
  shell_.popTop();
  ASSERT_TRUE(waitUntil([&] { return done->done; }));
  EXPECT_EQ(navigator().routeNames(), QStringList{"/"});
}

// A page may put its alert up over a sheet that confirms a signature (a
// partner's request, a send's summary) at any moment. The person answers
// the alert with a double Enter or a double click: the second must not land
// on "Sign", now uncovered under it, and sign what the person never saw.
TEST_F(FrameWebShellTest, APagesAlertOverASigningSheetLeavesItUnsignedByTheInputThatEndsIt) {
  QPointer<QWidget> page = new QLabel(QStringLiteral("page"));
  auto pageDone = std::make_shared<apptest::detail::Finished<void>>();
  auto pageWatch = apptest::detail::finish(shell_.pushPage(page), pageDone);
  auto* handler = new ZorWalletWebViewHandler({}, nullptr, page);
  const JavaScriptHandler* alert =
      handler->platformWebViewHandler().javascriptHandler(QStringLiteral("alert"));
  ASSERT_NE(alert, nullptr);
  const struct {
    const char* what;
    // Answers the alert whose button is `ok`, with "Sign" under it.
    std::function<void(QPushButton* ok, QPushButton* sign)> answer;
  } answers[] = {
      {"a double Enter",
       [](QPushButton*, QPushButton*) {
         apptest::pressKey(Qt::Key_Return);
         apptest::pressKey(Qt::Key_Return);
       }},
      {"a double click where both buttons are",
       [](QPushButton* ok, QPushButton* sign) {
         QWidget* window = ok->window();
         const QRect both = QRect(ok->mapTo(window, QPoint()), ok->size())
                                .intersected(QRect(sign->mapTo(window, QPoint()), sign->size()));
         ASSERT_FALSE(both.isEmpty()) << "the alert's button is not over \"Sign\"";
         QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, both.center());
       }},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    wallet::SigningSummary summary{"https://partner.example", std::nullopt, {}, 4900000000000000};
    summary.items.push_back({"0x00112233445566778899", chain::BigInt(1), "", {}});
    auto approved = std::make_shared<apptest::detail::Finished<bool>>();
    auto signing = apptest::detail::finish(sheets::PartnerSigningSheet::ask(summary), approved);
    auto* sheet = qobject_cast<frame::SheetFrame*>(navigator().currentWidget());
    ASSERT_NE(sheet, nullptr);
    auto* signer = qobject_cast<sheets::PartnerSigningSheet*>(sheet->content());
    ASSERT_NE(signer, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !sheet->isGuarded(); }));

    auto alerted = std::make_shared<apptest::detail::Finished<void>>();
    auto alertWatch = apptest::detail::finish(
        (*alert)(nlohmann::json::array({{{"message", "Carry on?"}}})), alerted);
    auto* alertFrame = qobject_cast<frame::SheetFrame*>(navigator().currentWidget());
    ASSERT_NE(alertFrame, nullptr);
    ASSERT_NE(alertFrame, sheet);
    auto* alertSheet = qobject_cast<AlertSheet*>(alertFrame->content());
    ASSERT_NE(alertSheet, nullptr);
    ASSERT_TRUE(waitUntil([&] { return alertSheet->positiveButton()->isVisible(); }));

    answer.answer(alertSheet->positiveButton(), signer->approveButton());
    ASSERT_TRUE(waitUntil([&] { return alerted->done; }));
    apptest::spin(std::chrono::milliseconds(30));
    EXPECT_FALSE(approved->done) << "the signing sheet took the input that ended the alert";
    EXPECT_EQ(navigator().currentWidget(), sheet);

    // Once the person has had the moment to see it, the sheet is theirs.
    ASSERT_TRUE(waitUntil([&] { return !sheet->isGuarded(); }));
    QTest::mouseClick(signer->declineButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return approved->done; }));
    EXPECT_EQ(approved->value, std::optional<bool>(false));
  }
  shell_.popTop();
  ASSERT_TRUE(waitUntil([&] { return pageDone->done; }));
}

TEST_F(FrameWebShellTest, ToastsAndProgressShareTheOneSlot) {
  auto& feedback = Feedback::instance();
  const struct {
    ToastKind kind;
    std::optional<std::chrono::milliseconds> duration;
    Feedback::Kind shown;
    std::chrono::milliseconds expected;
  } cases[] = {
      {ToastKind::Plain, 1000ms, Feedback::Kind::Toast, 1000ms},
      {ToastKind::Success, std::nullopt, Feedback::Kind::Success, FrameWebShell::kDefaultToast},
      // Longer than the least an error stays (the feedback's own rule).
      {ToastKind::Error, 8000ms, Feedback::Kind::Error, 8000ms},
      {ToastKind::Warning, 9000ms, Feedback::Kind::Warning, 9000ms},
  };
  for (const auto& c : cases) {
    shell_.toast(QStringLiteral("said"), c.kind, c.duration);
    ASSERT_TRUE(feedback.current().has_value());
    EXPECT_EQ(feedback.current()->kind, c.shown);
    EXPECT_EQ(feedback.current()->duration, c.expected);
    EXPECT_EQ(feedback.current()->text, u"said");
  }

  shell_.showProgress(QStringLiteral("working"), nullptr);
  ASSERT_TRUE(feedback.isProgress());
  EXPECT_EQ(feedback.current()->text, u"working");
  shell_.dismissProgress();
  EXPECT_FALSE(feedback.isShow());

  // A failure shown during the flow outlives the flow's progress.
  shell_.showProgress(std::nullopt, nullptr);
  shell_.toast(QStringLiteral("failed"), ToastKind::Error, std::nullopt);
  shell_.dismissProgress();
  ASSERT_TRUE(feedback.isShow());
  EXPECT_EQ(feedback.current()->text, u"failed");
}

TEST(FrameWebShellNoWindowTest, WithoutAWindowAPageIsRefusedAndFreed) {
  ASSERT_EQ(frame::appGlobalKey(), nullptr);
  FrameWebShell shell;
  QPointer<QWidget> page = new QWidget;
  EXPECT_THROW(apptest::await(shell.pushPage(page)), PortNotWiredError);
  EXPECT_TRUE(page.isNull());
  shell.popTop();  // nothing to pop, and no failure
}

}  // namespace
}  // namespace zw::web
