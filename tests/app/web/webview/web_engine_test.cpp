// The real browser engine on a display of its own: a page of the wallet's
// web host, served over HTTPS by the local test network under a CA of the
// test's own, calls every handler through the bridge and gets the replies;
// other sites go to the system browser; pages get no camera, microphone or
// location; and the engine is loaded only when a page is first shown.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QToolButton>
#include <filesystem>
#include <fstream>

#include "chain_client/http/http_client_options.h"
#include "common/log.h"
#include "common/loopback_http.h"
#include "frame/defines/translations.h"
#include "network/config/config_dir.h"
#include "network/config/configuration.h"
#include "support/app_test_support.h"
#include "testnet/test_certificate_authority.h"
#include "testnet/test_network.h"
#include "web/webview/alert_sheet.h"
#include "web/webview/mobile_web_view.h"
#include "web/webview/platform_web_browser.h"
#include "web/webview/platform_web_view_controller.h"
#include "web/webview/web_engine_loader.h"
#include "web/webview/web_policy.h"
#include "web/webview/zor_wallet_web_handler.h"
#include "web_test_env.h"

namespace zw::web {
namespace {

namespace fs = std::filesystem;
using apptest::spin;
using apptest::waitUntil;
using nlohmann::json;
using test::WebTestEnvironment;
using testnet::Reply;
using testnet::TestCertificateAuthority;
using testnet::TestNetwork;
using namespace std::chrono_literals;

// The page keeps two kinds of state. window.results is made anew on every load, while
// sessionStorage.loads survives a reload in the same view and counts the loads: the missing entry
// becomes 0 + 1, stored as "1", then "2", and so on. The pick and alert functions are global
// because the bridge is given their names as text. The title doubles as the sign that the page has
// arrived.
constexpr auto kAppPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Bridge test</title>
<script>
  window.results = {early: null, picks: [], alerts: [], rejections: [], geolocation: null,
                    media: null};
  sessionStorage.loads = String((+sessionStorage.loads || 0) + 1);
  function onPick(text) { window.results.picks.push(text); }
  function onYes() { window.results.alerts.push('yes'); }
  function onNo() { window.results.alerts.push('no'); }
  // Made before the page's channel is up: it waits and still arrives.
  window.zorwallet.toast('early').then(function () { window.results.early = 'ok'; },
                                       function (e) { window.results.early = String(e); });
</script></head>
<body>
  <a id="elsewhere" href="https://elsewhere.example/page">elsewhere</a>
  <a id="pay" href="zorvane://transaction?wid=000000000001&t=000000000000000000cd&v=de0b6b3a7640000">pay</a>
</body></html>)html";

// Its title differs from the first page's, so a test can tell from the title alone that this page
// has replaced the other.
constexpr auto kSecondPage = R"html(<!doctype html>
<html><head><meta charset="utf-8"><title>Second</title></head><body>second</body></html>)html";

// Asks the kernel which files are mapped into this process, so the answer does not depend on what
// the loader says of itself. It is false as well if the list cannot be opened, which would make
// the later check for true fail rather than pass unnoticed.
bool engineInProcess() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly)) return false;
  return maps.readAll().contains("libQt6WebEngineCore");
}

// With ZW_SCREENSHOT_DIR set, what a person would see is saved there.
void saveScreenshot(QWidget& widget, const char* name) {
  const QByteArray dir = qgetenv("ZW_SCREENSHOT_DIR");
  if (dir.isEmpty()) return;
  // Lets the event loop run for a moment, so that pending paints reach the widget before it is
  // grabbed.
  spin(300ms);
  widget.grab().save(QString::fromLocal8Bit(dir) + u'/' + QString::fromLatin1(name));
}

// Resident memory of this process in kB, or 0 if the line is not found. For "VmRSS:   204800 kB",
// substr(6) drops the label, and stol skips the blanks and stops at the unit, giving 204800.
long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// A server of the wallet web host over HTTPS, with the configuration
// trusting its CA as the configured extra CA.
class WebEngineTest : public ::testing::Test {
 protected:
  // Everything that the pages need is prepared here: the two routes, the trusted CA file, and an
  // environment whose wallet web host is the local server. Its origin can be asked for because
  // server_, a member, is already built when this body runs.
  WebEngineTest() {
    server_.route("GET", "/app", [](const auto&) {
      return Reply::text(200, "text/html; charset=utf-8", kAppPage);
    });
    server_.route("GET", "/second", [](const auto&) {
      return Reply::text(200, "text/html; charset=utf-8", kSecondPage);
    });
    // Each fixture has an authority of its own, so a file left by an earlier run must be replaced;
    // without overwrite_existing the copy would throw.
    fs::copy_file(ca_.caFile(), config::ensureConfigDir() / config::kExtraCaFileName,
                  fs::copy_options::overwrite_existing);
    env_ = std::make_unique<WebTestEnvironment>(
        json{{"walletWeb", server_.origin()}, {"deepLink", test::kLinkOrigin}});
    env_->addCoin("000000000001", "ZOR");
    keystore_ = env_->addKeystore("main", 1);
  }
  ~WebEngineTest() override {
    // Ended by hand, because as a member the environment would otherwise be destroyed only after
    // this body, when the CA file is already gone.
    env_.reset();
    fs::remove(config::configDir() / config::kExtraCaFileName);
  }

  QString url(const char* path) const { return QString::fromStdString(server_.url(path)); }

  // Runs `script` in the page and gives its result.
  static QVariant run(PlatformWebViewController& controller, const QString& script) {
    std::optional<QVariant> result;
    controller.evaluateJs(script, [&](const QVariant& value) { result = value; });
    EXPECT_TRUE(waitUntil([&] { return result.has_value(); })) << script.toStdString();
    return result.value_or(QVariant());
  }
  // The whole object crosses as one JSON text and is parsed again here, so nested lists arrive
  // intact. After a reload it holds only what the new page has gathered.
  static json results(PlatformWebViewController& controller) {
    return json::parse(
        run(controller, QStringLiteral("JSON.stringify(window.results)")).toString().toStdString());
  }

  // The order matters: the server's certificate is issued by ca_ in the initialiser of the next
  // member, so the authority must be built first.
  TestCertificateAuthority ca_;
  TestNetwork server_{ca_.issue()};
  std::unique_ptr<WebTestEnvironment> env_;
  keystore::Keystore keystore_;
};

// First in this binary: nothing before it has shown a page.
TEST_F(WebEngineTest, TheEngineIsLoadedOnlyWhenAPageIsFirstShown) {
  // A library that has been mapped normally stays for the rest of the process, so this and the
  // next check hold only while no earlier test has shown a page.
  EXPECT_FALSE(engineInProcess());
  PlatformWebBrowser browser(url("/app"));
  env_->provideOn(browser);
  // Building the browser and connecting it to the environment must not bring the engine in yet;
  // show() is what does.
  EXPECT_FALSE(engineInProcess());
  EXPECT_FALSE(WebEngineLoader::isLoaded());

  const long before = residentKb();
  QElapsedTimer timer;
  timer.start();
  browser.resize(400, 700);
  browser.show();
  // Taken before any waiting. The checks right below find the engine loaded already, so this span
  // covers the loading, while the later reading also includes fetching the page.
  const qint64 shown = timer.elapsed();
  EXPECT_TRUE(WebEngineLoader::isLoaded());
  EXPECT_TRUE(engineInProcess());
  ASSERT_TRUE(waitUntil([&] { return browser.title() == QStringLiteral("Bridge test"); }));
  // These figures are only printed, and no limit is checked. Memory is counted in kB, so a growth
  // of 204800 is shown as 200 MB.
  std::printf(
      "engine: loaded and view made in %lld ms; first page after %lld ms; "
      "resident memory +%ld MB\n",
      static_cast<long long>(shown), static_cast<long long>(timer.elapsed()),
      (residentKb() - before) / 1024);
}

// One page is taken through the handlers in turn. A step sends its script, waits for the effect in
// the fake shell, the fake sheets or the page, and only then checks the details. The order is part
// of the test: the load counts and the history further down build on the steps before them.
TEST_F(WebEngineTest, APageCallsEveryHandlerAndGetsTheReplies) {
  auto& shell = *env_->ports.shell;
  auto& sheets = *env_->ports.sheets;
  PlatformWebBrowser browser(url("/app"));
  env_->provideOn(browser);
  browser.resize(400, 700);
  browser.show();
  ASSERT_TRUE(waitUntil([&] { return browser.title() == QStringLiteral("Bridge test"); }));
  auto& controller = browser.controller();
  auto call = [&](const QString& script) { run(controller, script); };
  saveScreenshot(browser, "in_app_browser.png");

  // The call made before the channel was up.
  ASSERT_TRUE(waitUntil([&] { return !shell.texts(ToastKind::Plain).empty(); }));
  EXPECT_EQ(shell.texts(ToastKind::Plain).front(), QStringLiteral("early"));
  // The toast shows that the call reached the wallet; this shows that the reply found its way back
  // and settled the page's promise.
  EXPECT_TRUE(waitUntil([&] { return results(controller)["early"] == "ok"; }));

  // "toast", "showProgressIndicator", "dismissProgressIndicator".
  shell.toasts.clear();
  call(QStringLiteral("zorwallet.toast('hello')"));
  call(QStringLiteral("zorwallet.showProgressIndicator('busy')"));
  // Sent with no argument, unlike the call before it, so it has to be recorded as progress without
  // a text: std::nullopt, not an empty string.
  call(QStringLiteral("zorwallet.callHandler('showProgressIndicator')"));
  call(QStringLiteral("zorwallet.dismissProgressIndicator()"));
  // Waits for the last of the four calls. The checks below rely on the earlier ones having been
  // handled by then.
  ASSERT_TRUE(waitUntil([&] { return shell.dismissed == 1; }));
  EXPECT_EQ(shell.texts(ToastKind::Plain), std::vector<QString>{QStringLiteral("hello")});
  EXPECT_EQ(shell.progress,
            (std::vector<std::optional<QString>>{QStringLiteral("busy"), std::nullopt}));

  // The four navigation handlers are not supported here.
  shell.toasts.clear();
  call(
      QStringLiteral("zorwallet.expandNavigation(); zorwallet.collapseNavigation();"
                     "zorwallet.showNavigation(); zorwallet.hideNavigation();"));
  // All four calls are made by one script, and each must produce its own toast, so the wait is for
  // exactly four.
  ASSERT_TRUE(waitUntil([&] { return shell.toasts.size() == 4; }));
  for (const auto& toast : shell.toasts) EXPECT_EQ(toast.text, frame::tr_("not_supported"));

  // "sendTransaction" opens the send sheet filled in; the page gets no answer.
  call(
      QStringLiteral("zorwallet.sendTransaction({currency_id: '000000000001', to: '000000000000000000ab',"
                     " value: 'de0b6b3a7640000'})"));
  ASSERT_TRUE(waitUntil([&] { return sheets.sendSheets.size() == 1; }));
  // The page gave the address without a prefix, and the sheet receives it with "0x" in front.
  EXPECT_EQ(sheets.sendSheets.front().recipient, "0x000000000000000000ab");
  // The amount is hexadecimal: de0b6b3a7640000 is 10^18 in the smallest unit, which with 18
  // decimals makes 1.0.
  EXPECT_DOUBLE_EQ(sheets.sendSheets.front().value, 1.0);

  // "selectKeystore": the chosen keystore, then a dismissed selector.
  sheets.choice = keystore_;
  call(QStringLiteral("zorwallet.selectKeystore({callback_func_name: 'onPick'})"));
  ASSERT_TRUE(waitUntil([&] { return results(controller)["picks"].size() == 1; }));
  // An empty choice stands for a selector closed without picking. The page's function is still
  // called, with "{}", so the page learns that nothing was chosen.
  sheets.choice.reset();
  call(QStringLiteral("zorwallet.callHandler('selectKeystore', {callback_func_name: 'onPick'})"));
  ASSERT_TRUE(waitUntil([&] { return results(controller)["picks"].size() == 2; }));
  const json picks = results(controller)["picks"];
  // The page's function receives a text that itself contains JSON, so it is parsed a second time
  // before the comparison. The second pick is compared as plain text.
  EXPECT_EQ(json::parse(picks[0].get<std::string>()), json(keystoreAnswer(keystore_, true)));
  EXPECT_EQ(picks[1], "{}");

  // "alert": the pressed button's function runs in the page.
  call(
      QStringLiteral("zorwallet.alert({title: 'Pay?', message: 'Really?', pbl: 'Yes',"
                     " pcf: 'onYes', nbl: 'No', ncf: 'onNo'})"));
  ASSERT_TRUE(waitUntil([&] { return shell.openSheetOnTop() != nullptr; }));
  auto* alert = qobject_cast<AlertSheet*>(shell.openSheetOnTop());
  ASSERT_NE(alert, nullptr);
  alert->resize(360, alert->sizeHint().height());
  saveScreenshot(*alert, "alert_sheet.png");
  // Only the negative button is pressed, so the list must hold "no" alone. A mix-up of the two
  // function names would leave "yes" there.
  alert->negativeButton()->click();
  ASSERT_TRUE(waitUntil([&] { return results(controller)["alerts"].size() == 1; }));
  EXPECT_EQ(results(controller)["alerts"], json::array({"no"}));

  // A call with an argument of the wrong kind is refused with the reason.
  call(
      QStringLiteral("zorwallet.toast(5).catch(function (e) {"
                     " window.results.rejections.push(e.message); })"));
  ASSERT_TRUE(waitUntil([&] { return results(controller)["rejections"].size() == 1; }));
  EXPECT_EQ(results(controller)["rejections"][0], "the first argument is not a text");

  // "reload" and "reset" load the page again.
  call(QStringLiteral("zorwallet.reload()"));
  // The page loaded once when it was opened, so reload makes the count 2 and reset makes it 3. The
  // question is repeated because a script may still be answered by the old page, which says "1".
  ASSERT_TRUE(waitUntil(
      [&] { return run(controller, QStringLiteral("sessionStorage.loads")).toString() == "2"; },
      20s));
  call(QStringLiteral("zorwallet.reset()"));
  ASSERT_TRUE(waitUntil(
      [&] { return run(controller, QStringLiteral("sessionStorage.loads")).toString() == "3"; },
      20s));

  // "loadUrl" in this page, then "clearHistory".
  call(QStringLiteral("zorwallet.loadUrl({url: '") + url("/second") + QStringLiteral("'})"));
  // The address is on the wallet's own host, so it opens in this view and leaves the first page
  // behind it in the history. That is what the back checks below and the clearing after them need.
  ASSERT_TRUE(waitUntil([&] { return browser.title() == QStringLiteral("Second"); }));
  EXPECT_TRUE(browser.canGoBackState());
  EXPECT_TRUE(browser.backButton()->isEnabled());
  call(QStringLiteral("zorwallet.clearHistory()"));
  // Asks the controller rather than the button, because the button changes only when a load
  // finishes and clearing the history loads nothing.
  ASSERT_TRUE(waitUntil([&] { return !controller.canGoBack(); }));

  // "loadUrl" in a new window pushes the in-app browser; "close" pops.
  call(QStringLiteral("zorwallet.loadUrl({url: '") + url("/app") +
       QStringLiteral("', newWindow: true})"));
  ASSERT_TRUE(waitUntil([&] { return shell.pages.size() == 1; }));
  EXPECT_NE(qobject_cast<PlatformWebBrowser*>(shell.pages.front().data()), nullptr);
  // Removes the pushed browser before going on, so that the "close" below involves only the first
  // one.
  delete shell.pages.front().data();
  // Compared with the count just before the call, so the check does not depend on how many pops
  // came earlier.
  const int pops = shell.pops;
  call(QStringLiteral("zorwallet.close()"));
  ASSERT_TRUE(waitUntil([&] { return shell.pops == pops + 1; }));
}

// Tries three ways out of a page: a link to another host, a wallet link and a new window. Each
// must be handed on to its proper place while the page itself stays loaded.
TEST_F(WebEngineTest, LinksToOtherSitesAndToTheWalletLeaveThePageWhereItIs) {
  PlatformWebBrowser browser(url("/app"));
  env_->provideOn(browser);
  browser.resize(400, 700);
  browser.show();
  ASSERT_TRUE(waitUntil([&] { return browser.title() == QStringLiteral("Bridge test"); }));
  auto& controller = browser.controller();

  run(controller, QStringLiteral("document.getElementById('elsewhere').click()"));
  ASSERT_TRUE(waitUntil([&] { return !env_->opened().empty(); }));
  EXPECT_EQ(env_->opened().front(), QUrl(QStringLiteral("https://elsewhere.example/page")));

  run(controller, QStringLiteral("document.getElementById('pay').click()"));
  ASSERT_TRUE(waitUntil([&] { return env_->ports.sheets->sendSheets.size() == 1; }));
  // The link's address, exactly as the page gave it.
  EXPECT_EQ(env_->ports.sheets->sendSheets.front().recipient, "0x000000000000000000cd");

  run(controller, QStringLiteral("window.open('https://popup.example/')"));
  // The count goes from 1 straight to 2, which also shows that the wallet link in between was not
  // sent to the system browser.
  ASSERT_TRUE(waitUntil([&] { return env_->opened().size() == 2; }));
  EXPECT_EQ(env_->opened().back(), QUrl(QStringLiteral("https://popup.example/")));

  // A navigation let through by mistake would take a moment to show, so the checks below wait a
  // little instead of passing too early.
  spin(200ms);
  EXPECT_EQ(controller.currentUrl(), QUrl(url("/app")));
  EXPECT_EQ(browser.title(), QStringLiteral("Bridge test"));
}

TEST_F(WebEngineTest, PagesGetNoLocationCameraOrMicrophone) {
  PlatformWebBrowser browser(url("/app"));
  env_->provideOn(browser);
  browser.resize(400, 700);
  browser.show();
  ASSERT_TRUE(waitUntil([&] { return browser.title() == QStringLiteral("Bridge test"); }));
  auto& controller = browser.controller();
  // Both requests are answered later, and both outcomes of each write to the results. If access
  // were granted, the wait would still end and the comparison would fail with "granted" instead of
  // a timeout. navigator.mediaDevices exists only in a secure context, which the HTTPS page
  // provides.
  run(controller, QStringLiteral("navigator.geolocation.getCurrentPosition("
                                 "  function () { window.results.geolocation = 'granted'; },"
                                 "  function (e) { window.results.geolocation = e.code; });"
                                 "navigator.mediaDevices.getUserMedia({video: true, audio: true})"
                                 "  .then(function () { window.results.media = 'granted'; },"
                                 "        function (e) { window.results.media = e.name; });"));
  ASSERT_TRUE(waitUntil(
      [&] {
        const json r = results(controller);
        return !r["geolocation"].is_null() && !r["media"].is_null();
      },
      20s));
  const json r = results(controller);
  EXPECT_EQ(r["geolocation"], 1);  // PERMISSION_DENIED
  // The name tells a refusal apart from a missing device, for which the standard has
  // NotFoundError.
  EXPECT_EQ(r["media"], "NotAllowedError");
}

// The impostor's certificate comes from an authority that the configuration does not trust, while
// the fixture's own CA file stays in place. Since the impostor is configured as the wallet web
// host, its address is acceptable and only the certificate can stop the load.
TEST_F(WebEngineTest, AServerOfAnotherAuthorityIsRefused) {
  const TestCertificateAuthority stranger;
  TestNetwork impostor(stranger.issue());
  impostor.route("GET", "/app", [](const auto&) {
    return Reply::text(200, "text/html; charset=utf-8", kAppPage);
  });
  // The impostor stands where the wallet web host is expected.
  WebTestEnvironment env(json{{"walletWeb", impostor.origin()}, {"deepLink", test::kLinkOrigin}});
  zw::ScopedLogCapture log(LogChannel::Main);
  PlatformWebViewController controller;
  std::vector<int> errors;
  // Only the error callback is given; the checks need to know that an error came, not which code
  // it had. The view is used directly instead of the browser page because it accepts a handler
  // from the test. Controller, list and handler are declared before the view and outlive it.
  PlatformWebViewHandler handler(
      std::nullopt, {}, {},
      [&](const QString&, int code, const QString&) { errors.push_back(code); }, {}, {});
  MobileWebView view(QString::fromStdString(impostor.url("/app")), &controller, &handler, 0.0);
  env.provideOn(view);
  view.resize(400, 700);
  view.show();
  ASSERT_TRUE(waitUntil([&] { return !errors.empty(); }));
  EXPECT_TRUE(log.contains("[BadCertificate] 127.0.0.1")) << log.text();
  // The connection ends during the TLS handshake, before any HTTP request is sent, so the server
  // must not have seen one.
  EXPECT_TRUE(impostor.requestsTo("/app").empty());
}

TEST_F(WebEngineTest, PlainHttpLoadsOnlyOnLoopbackUnderTheTestSwitch) {
  // Built without a certificate, this server speaks plain HTTP. Its /app route serves the second
  // page, hence the title awaited at the end.
  TestNetwork plain;
  plain.route("GET", "/app", [](const auto&) {
    return Reply::text(200, "text/html; charset=utf-8", kSecondPage);
  });
  WebTestEnvironment env(json{{"walletWeb", plain.origin()}, {"deepLink", test::kLinkOrigin}});
  const QString page = QString::fromStdString(plain.url("/app"));
  {
    PlatformWebBrowser browser(page);
    env.provideOn(browser);
    browser.show();
    // Being the configured wallet web host does not help a plain HTTP address: it is handed to the
    // system browser. The short wait that follows gives a request sent by mistake time to reach
    // the server before the check that there was none.
    ASSERT_TRUE(waitUntil([&] { return !env.opened().empty(); }));
    EXPECT_EQ(env.opened().front(), QUrl(page));
    spin(200ms);
    EXPECT_TRUE(plain.requestsTo("/app").empty());
  }
  // The switch outlives this test, so it is turned on only after the refusal has been checked and
  // turned off at the end. The wait in between uses EXPECT because a failing ASSERT would return
  // at once and leave the switch on for later tests.
  setLoopbackHttpAllowed(true);
  PlatformWebBrowser browser(page);
  env.provideOn(browser);
  browser.show();
  EXPECT_TRUE(waitUntil([&] { return browser.title() == QStringLiteral("Second"); }));
  setLoopbackHttpAllowed(false);
}

}  // namespace
}  // namespace zw::web
