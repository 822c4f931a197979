// The holders between the wallet and a page, the widget that shows an
// address in either mode, and the in-app browser page.
#include "web/webview/platform_web_view.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "frame/defines/translations.h"
#include "support/app_test_support.h"
#include "web_test_env.h"
#include "web/webview/external_launch_page.h"
#include "web/webview/mobile_web_view.h"
#include "web/webview/platform_web_browser.h"
#include "web/webview/web_engine_loader.h"
#include "web/webview/web_mode.h"
#include "web/webview/zor_wallet_web_handler.h"

namespace zw::web {
namespace {

using apptest::await;
using test::FakeAttachedView;
using test::FakeEngine;
using test::WebTestEnvironment;

// Three kinds of address go through both the immediate and the awaited question: an ordinary page,
// a wallet link and a bare text with no scheme. With std::nullopt as the override both must
// decline each of them, so the page would load it. Streaming the address into the failure message
// tells which round of the loop broke.
TEST(PlatformWebViewHandlerTest, WithoutAnOverrideEveryAddressLoads) {
  PlatformWebViewHandler handler(std::nullopt, {}, {}, {}, {}, {});
  for (const char* url : {"https://example.org/", "zorvane://transaction", "type=cc"}) {
    EXPECT_FALSE(handler.takesUrl(QString::fromLatin1(url))) << url;
    EXPECT_FALSE(await(handler.shouldOverrideUrlLoading(QString::fromLatin1(url)))) << url;
  }
  // The ready-made override is asked directly, with no handler around it, and has to decline as
  // well.
  EXPECT_FALSE(PlatformWebViewHandler::ALWAYS_FALSE_FUNC.takes(QStringLiteral("type=cc")));
}

// The first handler has neither callbacks nor a view, so its six calls pass simply by returning
// without a crash or an exception. The second one records what it is told, and the last part
// checks how a view is attached and let go.
TEST(PlatformWebViewHandlerTest, CallbacksAreOptionalAndProgressIsAFraction) {
  PlatformWebViewHandler silent(std::nullopt, {}, {}, {}, {}, {});
  silent.onLoadStart(QStringLiteral("u"), QStringLiteral("t"));
  silent.onLoadStop(QStringLiteral("u"), QStringLiteral("t"));
  silent.onLoadError(QStringLiteral("u"), -1, QStringLiteral("m"));
  silent.onProgressChange(50);
  silent.reload();
  silent.clearHistory();

  std::vector<std::string> seen;
  std::vector<double> fractions;
  // The lambdas hold references to both vectors, which are therefore declared before the handler.
  // Start, stop and error share one vector, so the comparison below checks their order along with
  // their arguments.
  PlatformWebViewHandler handler(
      std::nullopt,
      [&](const QString& url, const QString& title) {
        seen.push_back("start " + url.toStdString() + " " + title.toStdString());
      },
      [&](const QString& url, const QString& title) {
        seen.push_back("stop " + url.toStdString() + " " + title.toStdString());
      },
      [&](const QString& url, int code, const QString& message) {
        seen.push_back("error " + url.toStdString() + " " + std::to_string(code) + " " +
                       message.toStdString());
      },
      [&](double fraction) { fractions.push_back(fraction); }, {});
  handler.onLoadStart(QStringLiteral("a"), QStringLiteral("A"));
  handler.onLoadStop(QStringLiteral("a"), QStringLiteral("A"));
  handler.onLoadError(QStringLiteral("b"), -105, QStringLiteral("not found"));
  for (int percent : {0, 37, 100}) handler.onProgressChange(percent);
  EXPECT_EQ(seen, (std::vector<std::string>{"start a A", "stop a A", "error b -105 not found"}));
  // The comparison has no tolerance: 37 must arrive as the double nearest to 0.37, which is what
  // 37 / 100.0 gives.
  EXPECT_EQ(fractions, (std::vector<double>{0.0, 0.37, 1.0}));

  FakeAttachedView view;
  handler.attach(&view);
  handler.reload();
  handler.clearHistory();
  handler.detach(&view);
  // This reload comes after the detach, so the view's count has to stay at 1. A count of 2 would
  // mean that the handler still reaches a view it was told to forget, which might already be
  // destroyed.
  handler.reload();
  EXPECT_EQ(view.reloads, 1);
  EXPECT_EQ(view.historyClears, 1);
}

TEST(PlatformWebViewControllerTest, WithoutAViewEveryOperationDoesNothing) {
  PlatformWebViewController controller;
  bool answered = false;
  // With no view the callback is not called at all, not even with an empty value, so a caller must
  // not wait for an answer here.
  controller.evaluateJs(QStringLiteral("1"), [&](const QVariant&) { answered = true; });
  controller.loadUrl(QStringLiteral("https://wallet.example/"));
  controller.goBack();
  controller.goForward();
  EXPECT_FALSE(answered);
  EXPECT_FALSE(controller.canGoBack());
  EXPECT_FALSE(controller.canGoForward());
  EXPECT_TRUE(controller.currentUrl().isEmpty());

  FakeAttachedView view;
  // Both flags belong to the view, and the controller's answers follow them once it is attached.
  view.back = view.forward = true;
  controller.attach(&view);
  EXPECT_TRUE(controller.canGoBack());
  EXPECT_TRUE(controller.canGoForward());
  controller.loadUrl(QStringLiteral("https://wallet.example/next"));
  controller.evaluateJs(QStringLiteral("2"), [&](const QVariant&) { answered = true; });
  controller.goBack();
  controller.goForward();
  EXPECT_TRUE(answered);
  EXPECT_EQ(view.loaded, std::vector<QUrl>{QUrl("https://wallet.example/next")});
  EXPECT_EQ(view.scripts, std::vector<QString>{QStringLiteral("2")});
  EXPECT_EQ(view.backSteps + view.forwardSteps, 2);
  controller.detach(&view);
  // The view's own flag is still true at this point, so the false can only come from the detach.
  EXPECT_FALSE(controller.canGoBack());
}

TEST(PlatformWebViewTest, OnADesktopThePageOpensInTheSystemBrowserOnceWithoutATap) {
  WebTestEnvironment env;
  // The mode has to be set before the view is built, because the constructor has already chosen
  // the launch page when the checks below look for it.
  setWebMode(WebMode::SystemBrowser);
  const QString url = QStringLiteral("https://wallet.example/notice");
  // It opens the page as it is made: the window it is made in has the browser.
  QWidget window;
  env.provideOn(window);
  PlatformWebView view(url, nullptr, nullptr, 0.0, &window);
  ASSERT_NE(view.externalLaunchPage(), nullptr);
  EXPECT_EQ(view.mobileWebView(), nullptr);
  // One address is listed although nothing has been clicked yet. The click further down raises the
  // count to 2, so the automatic opening does not use up the button.
  EXPECT_EQ(env.opened(), std::vector<QUrl>{QUrl(url)});
  EXPECT_EQ(view.externalLaunchPage()->addressLabel()->text(), url);
  EXPECT_EQ(view.externalLaunchPage()->launchButton()->text(),
            frame::tr_("wallet_launch_external_browser"));
  view.externalLaunchPage()->launchButton()->click();
  EXPECT_EQ(env.opened().size(), 2u);
  // Saves a picture for looking at and checks nothing. Without the variable the step is skipped.
  if (const QByteArray dir = qgetenv("ZW_SCREENSHOT_DIR"); !dir.isEmpty()) {
    view.resize(400, 300);
    view.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/external_launch_page.png"));
  }
}

TEST(PlatformWebViewTest, InTheEmbeddedModeThePageRunsInsideTheWallet) {
  WebTestEnvironment env;
  FakeEngine engine;
  // The loader is given a pointer to an object on this test's stack. The inner block therefore
  // ends the view's life first, then the pointer is cleared, and only then does the fake engine go
  // away.
  WebEngineLoader::setEngine(&engine);
  {
    // Declared before the view and so destroyed after it: the view is still attached to this
    // controller when the block ends.
    PlatformWebViewController controller;
    PlatformWebView view(QStringLiteral("https://wallet.example/notice"), &controller, nullptr,
                         64.0);
    env.provideOn(view);
    ASSERT_NE(view.mobileWebView(), nullptr);
    EXPECT_EQ(view.externalLaunchPage(), nullptr);
    view.show();
    ASSERT_EQ(engine.views.size(), 1u);
    // What the controller is attached to is the widget around the engine's view, not the engine's
    // view itself.
    EXPECT_EQ(controller.attached(), view.mobileWebView());
    EXPECT_TRUE(env.opened().empty());
  }
  WebEngineLoader::setEngine(nullptr);
}

// Puts a fake engine in place for each test and takes it out again. The engine is a member, so it
// exists before the constructor's body hands out its address and still exists when the
// destructor's body withdraws it. The browsers are locals of the tests and are gone by then.
class PlatformWebBrowserTest : public ::testing::Test {
 protected:
  PlatformWebBrowserTest() { WebEngineLoader::setEngine(&engine_); }
  ~PlatformWebBrowserTest() override { WebEngineLoader::setEngine(nullptr); }

  WebTestEnvironment env_;
  FakeEngine engine_;
};

// No load is reported as finished here, so these are the values the browser starts with. Refresh
// is enabled from the start because, unlike the other two buttons, it needs no history.
TEST_F(PlatformWebBrowserTest, BeforeTheFirstLoadItShowsTheHomepageTitleAndNoHistory) {
  PlatformWebBrowser browser(QStringLiteral("https://wallet.example/notice"));
  env_.provideOn(browser);
  browser.show();
  EXPECT_EQ(browser.titleLabel()->text(), frame::tr_("wallet_detail_homepage"));
  // The title comes from the page. Under QLabel's default format a title that looks like markup
  // would be rendered as rich text; plain text shows it letter for letter.
  EXPECT_EQ(browser.titleLabel()->textFormat(), Qt::PlainText);
  EXPECT_FALSE(browser.backButton()->isEnabled());
  EXPECT_FALSE(browser.forwardButton()->isEnabled());
  EXPECT_TRUE(browser.refreshButton()->isEnabled());
  EXPECT_EQ(browser.backButton()->text(), QStringLiteral("back"));
  EXPECT_EQ(browser.refreshButton()->text(), QStringLiteral("refresh"));
  EXPECT_EQ(browser.forwardButton()->text(), QStringLiteral("forward"));
}

TEST_F(PlatformWebBrowserTest, AFinishedLoadBringsTheTitleAndTheHistoryButtons) {
  PlatformWebBrowser browser(QStringLiteral("https://wallet.example/notice"));
  env_.provideOn(browser);
  browser.show();
  auto& page = *engine_.views.back();
  struct Step {
    QString title;
    bool back;
    bool forward;
    QString shown;
  };
  // The last row has an empty title and follows "Notice 1", so it shows both that the homepage
  // text steps in and that the previous title is not kept.
  const Step steps[] = {
      {QStringLiteral("Notices"), false, false, QStringLiteral("Notices")},
      {QStringLiteral("Notice 1"), true, false, QStringLiteral("Notice 1")},
      {QString(), true, true, frame::tr_("wallet_detail_homepage")},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.shown.toStdString());
    // The page's state is set before the callback runs, since the browser reads title and history
    // at the moment a load finishes.
    page.pageTitle = s.title;
    page.back = s.back;
    page.forward = s.forward;
    page.callbacks.loadFinished(QUrl(QStringLiteral("https://wallet.example/n")));
    EXPECT_EQ(browser.titleLabel()->text(), s.shown);
    EXPECT_EQ(browser.backButton()->isEnabled(), s.back);
    EXPECT_EQ(browser.forwardButton()->isEnabled(), s.forward);
  }
  // A history step inside the page changes nothing until a load finishes.
  page.back = false;
  EXPECT_TRUE(browser.backButton()->isEnabled());
}

TEST_F(PlatformWebBrowserTest, TheButtonsDriveThePageAndTheBackActionStepsBackBeforeClosing) {
  PlatformWebBrowser browser(QStringLiteral("https://wallet.example/notice"));
  env_.provideOn(browser);
  browser.show();
  auto& page = *engine_.views.back();
  auto& shell = *env_.ports.shell;

  browser.refreshButton()->click();
  // Refresh reaches the page as a script, so it is looked for among the scripts.
  EXPECT_EQ(page.scripts, std::vector<QString>{QStringLiteral("location.reload();")});

  page.back = true;
  // Setting the flag alone would not do: the button stays disabled until a finished load, and
  // click() on a disabled button does nothing.
  page.callbacks.loadFinished(QUrl(QStringLiteral("https://wallet.example/n")));
  browser.backButton()->click();
  EXPECT_EQ(page.backSteps, 1);
  // Escape is the back action. The page still has history, so the step count goes from 1 to 2 and
  // nothing is popped.
  QTest::keyClick(&browser, Qt::Key_Escape);
  EXPECT_EQ(page.backSteps, 2);
  EXPECT_EQ(shell.pops, 0);

  page.back = false;
  page.callbacks.loadFinished(QUrl(QStringLiteral("https://wallet.example/")));
  // With no history left the same key closes the browser instead: the step count stays at 2 and
  // the first pop is counted.
  QTest::keyClick(&browser, Qt::Key_Escape);
  EXPECT_EQ(page.backSteps, 2);
  EXPECT_EQ(shell.pops, 1);
  // The pop before this was only counted by the fake shell, so the browser is still there and its
  // close button can be pressed too.
  browser.closeButton()->click();
  EXPECT_EQ(shell.pops, 2);
}

TEST_F(PlatformWebBrowserTest, ItsPageHasTheWholeBridge) {
  PlatformWebBrowser browser(QStringLiteral("https://wallet.example/notice"));
  env_.provideOn(browser);
  browser.show();
  auto& page = *engine_.views.back();
  page.current = QUrl(QStringLiteral("https://wallet.example/notice"));
  // The arguments travel as the text of a JSON array, here with one element. The call names the
  // page's own address as the caller, and it returns an empty result while the toast appears in
  // the shell.
  EXPECT_TRUE(
      page.callbacks.bridgeCall(page.current, QStringLiteral("toast"), QStringLiteral(R"(["hi"])"))
          .isEmpty());
  EXPECT_EQ(env_.ports.shell->texts(ToastKind::Plain), std::vector<QString>{QStringLiteral("hi")});
}

}  // namespace
}  // namespace zw::web
