// The embedded view's part between the engine and the wallet, driven
// through a fake engine: when the engine is made, what may load, what the
// page may call, and what each load reports.
#include "web/webview/mobile_web_view.h"

#include <gtest/gtest.h>

#include "common/log.h"
#include "common/loopback_http.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/translations.h"
#include "network/initialize/api_list.h"
#include "support/app_test_support.h"
#include "web/webview/external_launch_page.h"
#include "web/webview/web_engine_loader.h"
#include "web/webview/web_mode.h"
#include "web/webview/web_policy.h"
#include "web/webview/zor_wallet_web_handler.h"
#include "web_test_env.h"

namespace zw::web {
namespace {

using apptest::spin;
using apptest::waitUntil;
using nlohmann::json;
using test::FakeEngine;
using test::FakeEngineView;
using test::WebTestEnvironment;
using namespace std::chrono_literals;

// Stands between a fake engine and fake wallet ports and plays both sides: it asks the view about
// navigations, makes bridge calls as a page would, and fires the engine's load callbacks. Showing
// a MobileWebView makes an engine view through WebEngineLoader and attaches the view to the
// controller and the handler; page requests then run through the handler to the ports in env_. The
// loader's engine, the loopback switch and the locale outlive a test, so whoever changes them has
// to put them back.
class MobileWebViewTest : public ::testing::Test {
 protected:
  MobileWebViewTest() {
    WebEngineLoader::setEngine(&engine_);
    env_.provideOn(page_);
  }
  // This body runs before engine_ is destroyed, so the loader is not left pointing at a dead
  // engine.
  ~MobileWebViewTest() override { WebEngineLoader::setEngine(nullptr); }

  // A view for `url`, shown, and its engine view.
  FakeEngineView& show(MobileWebView& view) {
    view.show();
    // EXPECT is used because ASSERT cannot return from a function with a result. The count also
    // means this helper suits only the first view shown on engine_.
    EXPECT_EQ(engine_.views.size(), 1u);
    return *engine_.views.back();
  }

  WebTestEnvironment env_;
  FakeEngine engine_;
  PlatformWebViewController controller_;
  // The widget the handler serves, with the web ports on it.
  QWidget page_;
  // It holds pointers to controller_ and page_, so it is declared after them and destroyed before
  // them.
  ZorWalletWebViewHandler handler_{{}, &controller_, &page_};
};

TEST_F(MobileWebViewTest, TheEngineIsMadeWhenTheViewIsFirstShownNotBefore) {
  zw::ScopedLogCapture log(LogChannel::Main);
  auto view =
      std::make_unique<MobileWebView>(QStringLiteral("https://wallet.example/app"), &controller_,
                                      &handler_.platformWebViewHandler(), 0.0);
  // Constructing the view makes no engine view and leaves the controller unattached; both wait for
  // the first show.
  EXPECT_TRUE(engine_.views.empty());
  EXPECT_EQ(controller_.attached(), nullptr);
  EXPECT_FALSE(controller_.canGoBack());

  FakeEngineView& engine = show(*view);
  EXPECT_EQ(engine.loads, std::vector<QUrl>{QUrl("https://wallet.example/app")});
  EXPECT_EQ(controller_.attached(), view.get());
  EXPECT_EQ(handler_.platformWebViewHandler().webView(), view.get());
  EXPECT_TRUE(engine.settings.bridgeScript.contains(u"selectKeystore"));
  EXPECT_TRUE(log.contains("js handle : loadUrl")) << log.text();
  EXPECT_TRUE(log.contains("js handle : selectKeystore")) << log.text();
  // The controller's answer follows the attached engine view, so flipping the fake's flag is
  // enough to change it.
  engine.back = true;
  EXPECT_TRUE(controller_.canGoBack());

  // Hiding and showing again has to reuse the engine view; a second one would start over without
  // the page's state.
  view->hide();
  view->show();
  EXPECT_EQ(engine_.views.size(), 1u);

  // The controller and the handler outlive the view, so its destruction has to clear the pointers
  // both hold to it.
  view.reset();
  EXPECT_EQ(controller_.attached(), nullptr);
  EXPECT_EQ(handler_.platformWebViewHandler().webView(), nullptr);
  EXPECT_FALSE(controller_.canGoBack());
  controller_.goBack();  // nothing to act on, and no crash
}

TEST_F(MobileWebViewTest, WithoutAnAddressTheWalletHomeIsShown) {
  // The address, controller and handler may all be left out; the address then falls back to the
  // wallet's web origin.
  MobileWebView view(std::nullopt, nullptr, nullptr, 0.0);
  env_.provideOn(view);
  EXPECT_EQ(show(view).loads, std::vector<QUrl>{QUrl("https://wallet.example/")});
}

TEST_F(MobileWebViewTest, OnlyTheWalletsOwnPagesLoadHereAndItsLinksAreTaken) {
  struct Case {
    const char* what;
    const char* url;
    // The same address can be judged differently in a frame: another site in the main frame goes
    // to the system browser, while in a frame it is just dropped.
    bool mainFrame;
    bool loads;
    bool toSystemBrowser;
    size_t sendSheets;
    // Whether the dispatcher ran (it brings the window forward first).
    bool dispatched;
    // It stands last with a default, so only the row with the unknown link has to give it.
    size_t notSupported = 0;
  };
  // The wallet's pages are matched by scheme, host and port together: plain http and port 8443
  // both fall outside, and so does wallet.example.evil.example, which merely begins with the right
  // name. Mail and file addresses reach the dispatcher but open neither a sheet nor the system
  // browser.
  const Case cases[] = {
      {"a page of the wallet web host", "https://wallet.example/notice", true, true, false, 0,
       false},
      {"a page of the deep-link host is a redirect", "https://link.example/go", true, false, false,
       0, true},
      {"a share link", "https://wallet.example/share?wid=000000000001&t=000000000000000000ab&v=1", true, false, false,
       1, true},
      {"a payment link", "zorvane://transaction?wid=000000000001&t=000000000000000000ab&v=1", true, false, false, 1,
       true},
      {"a payment link in a frame", "zorvane://transaction?wid=000000000001&t=000000000000000000ab&v=1", false, false,
       false, 1, true},
      {"a link of the wallet's scheme it does not know", "zorvane://unknown", true, false, false, 0,
       true, 1},
      {"another site", "https://elsewhere.example/page", true, false, true, 0, false},
      {"the wallet's host over plain http", "http://wallet.example/notice", true, false, true, 0,
       false},
      {"the wallet's host on another port", "https://wallet.example:8443/", true, false, true, 0,
       false},
      {"a look-alike host", "https://wallet.example.evil.example/", true, false, true, 0, false},
      {"another site in a frame", "https://ads.example/frame", false, false, false, 0, false},
      {"a blank frame", "about:blank", false, true, false, 0, false},
      {"the wallet's page in a frame", "https://wallet.example/frame", false, true, false, 0,
       false},
      {"a mail link", "mailto:someone@example.org", true, false, false, 0, true},
      {"a local file", "file:///etc/passwd", true, false, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row gets its own ports, window, controller and handler in place of the fixture's, so
    // its counts start at zero.
    WebTestEnvironment env;
    env.addCoin("000000000001", "ZOR");
    env.addKeystore("main", 1);
    test::FakeWindow window;
    PlatformWebViewController controller;
    QWidget page;
    env.provideOn(page);
    test::provideWindow(page, window);
    ZorWalletWebViewHandler handler({}, &controller, &page);
    MobileWebView view(QStringLiteral("https://wallet.example/"), &controller,
                       &handler.platformWebViewHandler(), 0.0);
    env.provideOn(view);
    // The result only says whether the engine may load the address here. A link that is taken
    // returns false, and its effect shows up in the ports later.
    EXPECT_EQ(view.decideNavigation(QUrl(QString::fromLatin1(c.url)), c.mainFrame), c.loads);
    // What should happen is waited for (a busy machine delivers it late);
    // what should not then has a few more turns of the event loop to show.
    const auto expectedHappened = [&] {
      // The comparisons use "at least" so that a surplus also ends the wait; the exact checks
      // below then report it. For a row that expects nothing this is true at once.
      return env.opened().size() >= (c.toSystemBrowser ? 1u : 0u) &&
             env.ports.sheets->sendSheets.size() >= c.sendSheets &&
             (!c.dispatched || !window.calls.empty()) &&
             env.ports.shell->texts(ToastKind::Plain).size() >= c.notSupported;
    };
    // The result is not checked here, because a timeout shows up in the exact checks that follow.
    waitUntil(expectedHappened);
    spin(20ms);
    EXPECT_EQ(env.opened().size(), c.toSystemBrowser ? 1u : 0u);
    if (c.toSystemBrowser) {
      EXPECT_EQ(env.opened().front(), QUrl(QString::fromLatin1(c.url)));
    }
    EXPECT_EQ(env.ports.sheets->sendSheets.size(), c.sendSheets);
    EXPECT_EQ(!window.calls.empty(), c.dispatched);
    EXPECT_EQ(env.ports.shell->texts(ToastKind::Plain).size(), c.notSupported);
  }
}

TEST_F(MobileWebViewTest, PlainHttpLoadsOnlyOnLoopbackUnderTheTestSwitch) {
  // The wallet's own origin is set to plain http on loopback, so the page below belongs to the
  // wallet and only its scheme stands in the way.
  WebTestEnvironment env(
      json{{"walletWeb", "http://127.0.0.1:8600"}, {"deepLink", test::kLinkOrigin}});
  MobileWebView view(std::nullopt, nullptr, nullptr, 0.0);
  env.provideOn(view);
  const QUrl page(QStringLiteral("http://127.0.0.1:8600/notice"));
  EXPECT_FALSE(view.decideNavigation(page, true));
  // With the switch off the page is handed to the system browser, even though it has the wallet's
  // origin.
  EXPECT_EQ(env.opened().size(), 1u);
  setLoopbackHttpAllowed(true);
  EXPECT_TRUE(view.decideNavigation(page, true));
  // The count stays at one: the second decision loaded the page here and handed nothing over.
  EXPECT_EQ(env.opened().size(), 1u);
  // The switch is shared by the whole process, so it is turned off again for the tests that
  // follow.
  setLoopbackHttpAllowed(false);
}

TEST_F(MobileWebViewTest, WithoutAHandlerNoLinkIsTakenAndNoHandlerIsOffered) {
  MobileWebView view(std::nullopt, nullptr, nullptr, 0.0);
  env_.provideOn(view);
  show(view);
  EXPECT_TRUE(view.decideNavigation(QUrl(QStringLiteral("https://wallet.example/a")), true));
  // A wallet link is not loaded even when there is no handler to take it, so the engine is never
  // given the zorvane scheme here.
  EXPECT_FALSE(
      view.decideNavigation(QUrl(QStringLiteral("zorvane://transaction?wid=000000000001")), true));
  spin(20ms);
  EXPECT_TRUE(env_.ports.sheets->sendSheets.empty());
  // handleBridgeCall returns an empty string when the call was taken and a message when it was
  // refused, so a non-empty answer is the expected one here.
  EXPECT_FALSE(view.handleBridgeCall(QUrl(QStringLiteral("https://wallet.example/a")),
                                     QStringLiteral("toast"), QStringLiteral(R"(["x"])"))
                   .isEmpty());
  EXPECT_TRUE(env_.ports.shell->toasts.empty());
}

TEST_F(MobileWebViewTest, OnlyTheWalletsOwnPagesMayCallTheBridge) {
  MobileWebView view(std::nullopt, &controller_, &handler_.platformWebViewHandler(), 0.0);
  env_.provideOn(view);
  show(view);
  const QUrl own(QStringLiteral("https://wallet.example/app"));
  struct Case {
    const char* what;
    QUrl page;
    const char* name;
    const char* arguments;
    bool taken;
    size_t toasts;
  };
  // A call needs an own page, a known handler name, arguments that parse, and arguments of the
  // right kind. "[hello" fails to parse, while "[5]" parses but is a number where toast wants
  // text.
  const Case cases[] = {
      {"a call of the wallet's page", own, "toast", R"(["hello"])", true, 1},
      {"a call of another site", QUrl(QStringLiteral("https://elsewhere.example/")), "toast",
       R"(["hello"])", false, 0},
      {"a call of the wallet's host over http", QUrl(QStringLiteral("http://wallet.example/")),
       "toast", R"(["hello"])", false, 0},
      {"a handler that does not exist", own, "signEverything", "[]", false, 0},
      {"arguments that are not JSON", own, "toast", "[hello", false, 0},
      {"an argument of the wrong kind", own, "toast", "[5]", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share env_, so toasts of an earlier row would be counted again.
    env_.ports.shell->toasts.clear();
    const QString answer = view.handleBridgeCall(c.page, QString::fromLatin1(c.name),
                                                 QString::fromLatin1(c.arguments));
    EXPECT_EQ(answer.isEmpty(), c.taken) << answer.toStdString();
    EXPECT_EQ(env_.ports.shell->toasts.size(), c.toasts);
  }
}

// The explorers, the market data and the chain nodes of the server list
// serve pages the wallet does not write: a script there reaches neither a
// keystore nor a send, and such a page opens in the system browser rather
// than here. The wallet's own hosts still get their answers.
TEST_F(MobileWebViewTest, NoServiceOfTheServerListReachesTheBridge) {
  // The list has to be loaded before the lookups below, so that the rows test the addresses it
  // really holds.
  net::loadApiList();
  const net::ZorVaneApi zor = net::zorVaneApi();
  const net::EthereumApi eth = net::ethereumApi();
  env_.addCoin("000000000001", "ZOR");
  // The keystore added here is also the one the fake selector picks, which lets selectKeystore
  // finish and answer the page.
  env_.ports.sheets->choice = env_.addKeystore("main", 1);
  MobileWebView view(std::nullopt, &controller_, &handler_.platformWebViewHandler(), 0.0);
  env_.provideOn(view);
  FakeEngineView& engine = show(view);
  struct Case {
    std::string what;
    std::string page;
    bool answered;
  };
  const Case cases[] = {
      {"the wallet web host", std::string(test::kWalletOrigin) + "/app", true},
      {"the deep-link host", std::string(test::kLinkOrigin) + "/app", true},
      {"the zorvane explorer", zor.scan.scan + "/tx/0x01", false},
      {"the token explorer", zor.scan.ztkScan, false},
      {"the registration service", zor.ca.service, false},
      {"the application service", zor.service.api, false},
      {"the gateway", zor.bgw.bgwApi, false},
      {"the Ethereum explorer", eth.scan.scan, false},
      {"the Ethereum token pages", eth.scan.contractScan, false},
      {"the Ether price", eth.ethPrice.ethPrice, false},
      {"the Ethereum node", eth.infura.infuraJsonRpc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QUrl page(QString::fromStdString(c.page));
    // An address without an origin would be refused for that reason alone, and the row would prove
    // nothing about the service.
    ASSERT_TRUE(WebPolicy::originOf(page)) << c.page;
    engine.current = page;
    engine.scripts.clear();
    env_.ports.sheets->selectorOpened = 0;
    env_.ports.sheets->sendSheets.clear();
    // The calls go through the callbacks the view gave the engine, so the wiring is tested along
    // with the decision. Both are made before either result is checked.
    const QString picked = engine.callbacks.bridgeCall(
        page, QStringLiteral("selectKeystore"), QStringLiteral(R"([{"callback_func_name":"onPick"}])"));
    const QString sent = engine.callbacks.bridgeCall(
        page, QStringLiteral("sendTransaction"),
        QStringLiteral(R"([{"currency_id":"000000000001","to":"000000000000000000ab","value":"1"}])"));
    EXPECT_EQ(picked.isEmpty(), c.answered) << picked.toStdString();
    EXPECT_EQ(sent.isEmpty(), c.answered) << sent.toStdString();
    if (c.answered) {
      // An accepted call returns before its work is done, so the test waits for both results: the
      // sheet of the send and the one script that answers the selection.
      ASSERT_TRUE(waitUntil([&] {
        return env_.ports.sheets->sendSheets.size() == 1 && engine.scripts.size() == 1;
      }));
      EXPECT_EQ(env_.ports.sheets->selectorOpened, 1);
      EXPECT_TRUE(engine.scripts.front().startsWith(u"onPick(")) << engine.scripts.front().toStdString();
      continue;
    }
    // A refused call leaves nothing to wait for; the short spin gives a wrongly started one time
    // to show.
    spin(20ms);
    EXPECT_EQ(env_.ports.sheets->selectorOpened, 0);
    EXPECT_TRUE(env_.ports.sheets->sendSheets.empty());
    EXPECT_TRUE(engine.scripts.empty());
    // Followed from a page of the wallet, it is not loaded here.
    const size_t opened = env_.opened().size();
    EXPECT_FALSE(view.decideNavigation(page, true));
    // The list of opened addresses grows from row to row, so it is compared with the count taken
    // just before. ASSERT guards the back() below.
    ASSERT_EQ(env_.opened().size(), opened + 1);
    EXPECT_EQ(env_.opened().back(), page);
  }
}

TEST_F(MobileWebViewTest, AFailureAfterTheCallWasTakenIsShownToThePerson) {
  MobileWebView view(std::nullopt, &controller_, &handler_.platformWebViewHandler(), 0.0);
  env_.provideOn(view);
  show(view);
  // In each language the toast is the translated sentence alone: no English
  // word ahead of it, nothing of the failure's own message.
  std::vector<QString> shownPerLocale;
  // The failing call is repeated in both languages so that the two toasts can be compared at the
  // end.
  for (auto locale : {frame::Translations::kEnglish, frame::Translations::kKorean}) {
    SCOPED_TRACE(locale);
    frame::Translations::setLocale(locale);
    env_.ports.shell->toasts.clear();
    // No coin and no keystore: the sheet cannot open.
    EXPECT_TRUE(view.handleBridgeCall(QUrl(QStringLiteral("https://wallet.example/")),
                                      QStringLiteral("sendTransaction"),
                                      QStringLiteral(R"([{"currency_id":"000000000001","to":"000000000000000000ab"}])"))
                    .isEmpty());
    // The call above was accepted with an empty answer, so the page hears nothing of the failure;
    // it reaches the person as an error toast instead.
    ASSERT_TRUE(waitUntil([&] { return !env_.ports.shell->texts(ToastKind::Error).empty(); }));
    const QString shown = env_.ports.shell->texts(ToastKind::Error).front();
    EXPECT_EQ(shown, frame::tr_("deep_link_unknown_coin"));
    EXPECT_FALSE(shown.contains(QStringLiteral("Exception")));
    // If the lookup gave back the key itself, the comparison with tr_ would still hold, so the raw
    // key is ruled out separately.
    EXPECT_FALSE(shown.contains(QStringLiteral("deep_link_unknown_coin")));
    shownPerLocale.push_back(shown);
  }
  // The locale is global, so English is restored for the tests that follow.
  frame::Translations::setLocale(frame::Translations::kEnglish);
  ASSERT_EQ(shownPerLocale.size(), 2u);
  EXPECT_NE(shownPerLocale[0], shownPerLocale[1]) << "the Korean toast is Korean";
}

TEST_F(MobileWebViewTest, EachLoadIsReportedAndThePageGetsItsBottomMargin) {
  struct Case {
    double padding;
    // Zero padding runs no script at all; other values are written with one decimal, 56.0 as
    // "56.0px" and 12.5 as "12.5px".
    std::vector<QString> scripts;
  };
  const Case cases[] = {
      {0.0, {}},
      {56.0, {QStringLiteral(R"(javascript:document.body.style.marginBottom="56.0px"; void 0)")}},
      {12.5, {QStringLiteral(R"(javascript:document.body.style.marginBottom="12.5px"; void 0)")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.padding);
    std::vector<std::pair<QString, QString>> stops;
    std::vector<double> progress;
    // Only the load-stop and progress callbacks are given, and the rest stay empty. Both write to
    // the vectors above by reference, so those are declared first and outlive the handler.
    PlatformWebViewHandler handler(
        std::nullopt, {},
        [&stops](const QString& url, const QString& title) { stops.emplace_back(url, title); }, {},
        [&progress](double fraction) { progress.push_back(fraction); }, {});
    // Each row has its own engine, so views.back() is this row's page and its script list starts
    // empty. It is declared before the view and so outlives it.
    FakeEngine engine;
    WebEngineLoader::setEngine(&engine);
    MobileWebView view(std::nullopt, nullptr, &handler, c.padding);
    env_.provideOn(view);
    view.show();
    FakeEngineView& page = *engine.views.back();
    page.pageTitle = QStringLiteral("Notices");
    page.callbacks.loadProgress(0);
    // The engine counts in percent and the handler in fractions, so 0 and 100 arrive as 0.0 and
    // 1.0.
    page.callbacks.loadProgress(100);
    // The reported address comes from this callback, while the title is the one set on the
    // engine's page.
    page.callbacks.loadFinished(QUrl(QStringLiteral("https://wallet.example/n")));
    EXPECT_EQ(stops, (std::vector<std::pair<QString, QString>>{
                         {QStringLiteral("https://wallet.example/n"), QStringLiteral("Notices")}}));
    EXPECT_EQ(progress, (std::vector<double>{0.0, 1.0}));
    EXPECT_EQ(page.scripts, c.scripts);
    // The local engine dies at the end of the row, so the loader is pointed back at the fixture's
    // before that.
    WebEngineLoader::setEngine(&engine_);
  }
}

// A failed load reaches the log as every failure does: one line, its
// secrets masked, and clipped however long the engine's words run.
TEST_F(MobileWebViewTest, AFailedLoadIsLoggedAsAFailure) {
  MobileWebView view(QStringLiteral("https://wallet.example/app"), &controller_,
                     &handler_.platformWebViewHandler(), 0.0);
  env_.provideOn(view);
  FakeEngineView& page = show(view);
  // The capture starts after the view is shown, so lines logged during setup do not count towards
  // the length checked below.
  ScopedLogCapture log(LogChannel::Main);
  // 64 characters that are all hexadecimal digits have the shape of a 32-byte key, which the log
  // has to mask.
  const std::string keyLike(64, 'c');
  // One text covers three rules: the line break must be escaped, the key masked, and the 20000
  // filler characters cut.
  const std::string words = "net::ERR_NAME_NOT_RESOLVED\n" + keyLike + " " + std::string(20000, 'x');
  page.callbacks.loadFailed(QUrl(QStringLiteral("https://wallet.example/n?session=s3cr3t")), -105,
                            QString::fromStdString(words));
  const std::string text = log.text();
  EXPECT_TRUE(log.contains("mobile.web onLoadError : https://wallet.example/n?session=***"))
      << text;
  // The break appears as a backslash and an n, which keeps the entry on one line, and the key
  // after it has become ***.
  EXPECT_TRUE(log.contains("net::ERR_NAME_NOT_RESOLVED\\n***")) << text;
  EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
  EXPECT_EQ(text.find(keyLike), std::string::npos);
  // The bound is twice the limit, to leave room for what the log line holds besides the engine's
  // words.
  EXPECT_LT(text.size(), 2 * kLongestFailureLine) << "the engine's words are clipped";
}

// The system browser, even in a window that shows the wallet's own pages
// inside it: there the page would only fail the same way again.
TEST_F(MobileWebViewTest, WithoutTheEngineTheAddressIsOfferedForTheSystemBrowser) {
  for (const bool inAppPages : {false, true}) {
    SCOPED_TRACE(inAppPages ? "a window that shows pages inside" : "a plain window");
    // Both steps are needed: no engine is set, and the only search path names a file that does not
    // exist, so the loader cannot find one.
    WebEngineLoader::setEngine(nullptr);
    WebEngineLoader::setSearchPaths({QStringLiteral("/nonexistent/zw_web_engine.so")});
    MobileWebView view(QStringLiteral("https://wallet.example/app"), &controller_,
                       &handler_.platformWebViewHandler(), 0.0);
    env_.provideOn(view);
    if (inAppPages) installInAppPages(view);
    view.show();
    // The paths are process-wide. They are reset only after show(), because that is when the view
    // looks for its engine.
    WebEngineLoader::setSearchPaths({});
    auto* fallback = view.findChild<ExternalLaunchPage*>();
    // The page is used through this pointer below, so the test stops here if it was not made.
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(view.engineView(), nullptr);
    // Without an engine view the controller stays unattached, so it has nothing to act on.
    EXPECT_EQ(controller_.attached(), nullptr);
    // Both passes share env_, so the second starts with one address already opened.
    const std::size_t opened = env_.opened().size();
    fallback->launch();
    apptest::spin(std::chrono::milliseconds(50));
    ASSERT_EQ(env_.opened().size(), opened + 1);
    EXPECT_EQ(env_.opened().back(), QUrl("https://wallet.example/app"));
    EXPECT_TRUE(env_.ports.shell->pages.empty()) << "no page of the wallet's own";
  }
}

}  // namespace
}  // namespace zw::web
