// The fifteen JavaScript handlers of the bridge, each called as a page calls
// it, against fakes of the shell, the sheets and the page.
#include "web/webview/zor_wallet_web_handler.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolButton>
#include <set>

#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/navigator.h"
#include "frame/widget/selectable_text.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"
#include "support/app_test_support.h"
#include "support/contrast.h"
#include "support/keyboard.h"
#include "web/webview/alert_sheet.h"
#include "web/webview/platform_web_browser.h"
#include "web_test_env.h"

namespace zw::web {
namespace {

using apptest::await;
using nlohmann::json;
using test::FakeAttachedView;
using test::WebTestEnvironment;

// A page on screen: the web view (a fake), its controller and its handler,
// in the window that provides the system browser.
struct Page {
  // The fake view is given both to the controller, which the handler uses to act on the page, and
  // to the platform handler, which holds the JavaScript handlers. Both must know the same view, or
  // a test would watch one page while the handler worked on another.
  Page() {
    controller.attach(&view);
    handler.platformWebViewHandler().attach(&view);
  }
  // Starts the handler `name` as the page calls it; its running operation.
  QCoro::Task<void> start(const QString& name, const json& arguments) {
    const JavaScriptHandler* js = handler.platformWebViewHandler().javascriptHandler(name);
    // The lookup gives null for a name that is not in the map, so a misspelt name in a test fails
    // here with that name instead of dereferencing null.
    if (!js) throw std::logic_error("no handler " + name.toStdString());
    // The operation is handed back unfinished, which lets a test press a button while it runs. A
    // test that does so must await it afterwards.
    return (*js)(arguments);
  }
  // The same, waiting until the operation is done.
  void call(const QString& name, const json& arguments) { await(start(name, arguments)); }

  // The order of these members matters: the handler takes the addresses of the controller and the
  // window, so it is built last and destroyed first.
  QWidget window;
  FakeAttachedView view;
  PlatformWebViewController controller;
  ZorWalletWebViewHandler handler{{}, &controller, &window};
};

// Gives each test a fresh environment and page, with short names for the parts that tests read.
// The shell and sheet fakes record what a handler asked for, and the view records what reached the
// page.
class ZorWalletWebViewHandlerTest : public ::testing::Test {
 protected:
  // Runs once the members are built, so the handler already exists when the services are put on
  // its window. It has to happen before the first call, as the handlers find the shell and the
  // sheets through that window.
  ZorWalletWebViewHandlerTest() { env_.provideOn(page_.window); }
  void call(const QString& name, const json& arguments) { page_.call(name, arguments); }
  QCoro::Task<void> start(const QString& name, const json& arguments) {
    return page_.start(name, arguments);
  }

  // Declared first because the next two references are bound to its ports, and because it then
  // outlives the page that uses them.
  WebTestEnvironment env_;
  test::FakeShell& shell_ = *env_.ports.shell;
  test::FakeSheetOpener& sheets_ = *env_.ports.sheets;
  Page page_;
  // This reference and the next one point into page_, so they must stay below it.
  FakeAttachedView& view_ = page_.view;
  ZorWalletWebViewHandler& handler_ = page_.handler;
};

TEST_F(ZorWalletWebViewHandlerTest, TheMapHoldsTheFifteenHandlersInTheirOrder) {
  std::vector<std::string> names;
  for (const auto& [name, handler] : handler_.platformWebViewHandler().javascriptHandlers()) {
    names.push_back(name.toStdString());
  }
  // Comparing whole vectors fixes the order as well as the names: a handler that is added, dropped
  // or moved fails here until the list is changed with it.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "loadUrl", "close", "toast", "expandNavigation", "collapseNavigation",
                       "showNavigation", "hideNavigation", "clearHistory", "reset", "reload",
                       "alert", "showProgressIndicator", "dismissProgressIndicator",
                       "sendTransaction", "selectKeystore"}));
}

TEST(ZorWalletWebViewHandlerTableTest, EachHandlerDoesWhatItsNameSays) {
  // The checks in the table are lambdas without captures, so whatever they look at is passed to
  // them in this bundle of references.
  struct Seen {
    WebTestEnvironment& env;
    Page& page;
    test::FakeShell& shell;
  };
  struct Case {
    const char* name;
    json arguments;
    std::function<void(const Seen&)> expect;
  };
  // In these literals the extra braces make an object inside the argument list:
  // json::array({{{"url", "x"}}}) is [{"url": "x"}], one argument that is an object, while
  // json::array({"Saved!"}) is one argument that is a string.
  const Case cases[] = {
      {"loadUrl", json::array({{{"url", "https://wallet.example/next"}}}),
       [](const Seen& s) {
         EXPECT_EQ(s.page.view.loaded, std::vector<QUrl>{QUrl("https://wallet.example/next")});
       }},
      {"loadUrl", json::array({{{"url", "https://wallet.example/next"}, {"newWindow", false}}}),
       [](const Seen& s) { EXPECT_EQ(s.page.view.loaded.size(), 1u); }},
      {"loadUrl", json::array({{{"url", "https://wallet.example/new"}, {"newWindow", true}}}),
       [](const Seen& s) {
         // With newWindow true, an address at wallet.example becomes a browser page pushed on the
         // shell. The current view loads nothing and the system browser is not asked.
         ASSERT_EQ(s.shell.pages.size(), 1u);
         EXPECT_NE(qobject_cast<PlatformWebBrowser*>(s.shell.pages.front().data()), nullptr);
         EXPECT_TRUE(s.page.view.loaded.empty());
         EXPECT_TRUE(s.env.opened().empty());
       }},
      {"loadUrl", json::array({{{"url", "https://elsewhere.example/"}, {"newWindow", true}}}),
       [](const Seen& s) {
         // The same request with another host in the address goes to the system browser instead,
         // and the shell gets no page.
         EXPECT_TRUE(s.shell.pages.empty());
         EXPECT_EQ(s.env.opened(), std::vector<QUrl>{QUrl("https://elsewhere.example/")});
       }},
      {"close", json::array(), [](const Seen& s) { EXPECT_EQ(s.shell.pops, 1); }},
      {"toast", json::array({"Saved!"}),
       [](const Seen& s) {
         ASSERT_EQ(s.shell.toasts.size(), 1u);
         EXPECT_EQ(s.shell.toasts[0].text, QStringLiteral("Saved!"));
         EXPECT_EQ(s.shell.toasts[0].kind, ToastKind::Plain);
         EXPECT_EQ(s.shell.toasts[0].duration, kToastDuration);
       }},
      {"clearHistory", json::array(),
       [](const Seen& s) { EXPECT_EQ(s.page.view.historyClears, 1); }},
      {"reset", json::array(), [](const Seen& s) { EXPECT_EQ(s.page.view.reloads, 1); }},
      {"reload", json::array(), [](const Seen& s) { EXPECT_EQ(s.page.view.reloads, 1); }},
      {"showProgressIndicator", json::array(),
       [](const Seen& s) {
         // A missing label arrives as no value at all, which is not the same as an empty text; the
         // next case shows a given label passed on as it is.
         EXPECT_EQ(s.shell.progress, std::vector<std::optional<QString>>{std::nullopt});
       }},
      {"showProgressIndicator", json::array({"Signing"}),
       [](const Seen& s) {
         EXPECT_EQ(s.shell.progress,
                   std::vector<std::optional<QString>>{QStringLiteral("Signing")});
       }},
      {"dismissProgressIndicator", json::array(),
       [](const Seen& s) { EXPECT_EQ(s.shell.dismissed, 1); }},
  };
  // Each case gets its own environment and page, so the checks can name exact totals such as one
  // pop or one reload without subtracting what an earlier case did. The environment is declared
  // first so that it outlives the page.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.arguments.dump());
    WebTestEnvironment env;
    Page page;
    env.provideOn(page.window);
    page.call(QString::fromLatin1(c.name), c.arguments);
    c.expect(Seen{env, page, *env.ports.shell});
  }
  // These four names are in the map, yet their whole effect is a toast saying that they are not
  // supported. They are checked apart from the table because they share one expectation.
  for (const char* name :
       {"expandNavigation", "collapseNavigation", "showNavigation", "hideNavigation"}) {
    SCOPED_TRACE(name);
    WebTestEnvironment env;
    Page page;
    env.provideOn(page.window);
    page.call(QString::fromLatin1(name), json::array());
    const test::FakeShell& shell = *env.ports.shell;
    ASSERT_EQ(shell.toasts.size(), 1u);
    EXPECT_EQ(shell.toasts[0].text, frame::tr_("not_supported"));
    EXPECT_EQ(shell.toasts[0].duration, kToastDuration);
    // One sum covers three effects: no route was popped, no sheet opened and no page pushed.
    EXPECT_EQ(shell.pops + shell.sheetsOpened + static_cast<int>(shell.pages.size()), 0);
    EXPECT_TRUE(page.view.scripts.empty());
  }
}

TEST_F(ZorWalletWebViewHandlerTest, WithoutAControllerNothingReachesAPage) {
  QWidget host;
  env_.provideOn(host);
  // The second argument is the controller; null here means that the handler has no page to load
  // into or to answer.
  ZorWalletWebViewHandler bare({}, nullptr, &host);
  // A keystore is ready to be chosen, so the selector has a real answer to give and the missing
  // script below is not due to a dismissed selector.
  sheets_.choice = env_.addKeystore("main", 1);
  const auto* load = bare.platformWebViewHandler().javascriptHandler(QStringLiteral("loadUrl"));
  await((*load)(json::array({{{"url", "https://wallet.example/next"}}})));
  const auto* select =
      bare.platformWebViewHandler().javascriptHandler(QStringLiteral("selectKeystore"));
  await((*select)(json::array({{{"callback_func_name", "onPick"}}})));
  // The selector is still opened without a controller; it is only the answer that has nowhere to
  // go.
  EXPECT_EQ(sheets_.selectorOpened, 1);
  EXPECT_TRUE(view_.loaded.empty());
  EXPECT_TRUE(view_.scripts.empty());
}

TEST_F(ZorWalletWebViewHandlerTest, ArgumentsOfTheWrongKindFailTheCallBeforeAnything) {
  // The cases cover a missing argument, a wrong type in the argument, a wrong type in one of its
  // fields, and an object where the argument list should be an array. Optional fields are held to
  // their type too: newWindow may be left out, but "yes" is refused.
  const std::pair<const char*, json> cases[] = {
      {"toast", json::array()},
      {"toast", json::array({1})},
      {"toast", json::array({{{"text", "x"}}})},
      {"toast", json::object({{"0", "x"}})},
      {"loadUrl", json::array()},
      {"loadUrl", json::array({"https://wallet.example/"})},
      {"loadUrl", json::array({json::object()})},
      {"loadUrl", json::array({{{"url", 5}}})},
      {"loadUrl", json::array({{{"url", "https://wallet.example/"}, {"newWindow", "yes"}}})},
      {"alert", json::array({"message"})},
      {"alert", json::array({{{"title", 1}}})},
      {"alert", json::array({{{"message", "m"}, {"pbl", true}}})},
      {"alert", json::array({{{"message", "m"}, {"ncf", json::array()}}})},
      {"showProgressIndicator", json::array({5})},
      {"sendTransaction", json::array({json::object()})},
      {"sendTransaction", json::array({{{"currency_id", 1}}})},
      {"sendTransaction", json::array({{{"currency_id", "000000000001"}, {"value", 16}}})},
      {"sendTransaction", json::array({{{"currency_id", "000000000001"}, {"to", false}}})},
      {"selectKeystore", json::array()},
      {"selectKeystore", json::array({{{"callback_func_name", 5}}})},
  };
  // The coin and a keystore exist, so a sendTransaction case cannot fail merely because one of
  // them is missing.
  env_.addCoin("000000000001", "ZOR");
  env_.addKeystore("main", 1);
  for (const auto& [name, arguments] : cases) {
    SCOPED_TRACE(std::string(name) + " " + arguments.dump());
    const auto* handler =
        handler_.platformWebViewHandler().javascriptHandler(QString::fromLatin1(name));
    // The result is not awaited, so this also requires the exception to leave the call itself.
    // Were the arguments read inside the coroutine, the exception would be kept in the returned
    // task and nothing would be thrown here.
    EXPECT_THROW((*handler)(arguments), BridgeArgumentError);
  }
  // Looked at once after the loop, as the fakes add up over the cases: a single toast, sheet or
  // load from one of them would show here.
  EXPECT_TRUE(shell_.toasts.empty());
  EXPECT_EQ(shell_.sheetsOpened, 0);
  EXPECT_TRUE(sheets_.sendSheets.empty());
  EXPECT_EQ(sheets_.selectorOpened, 0);
  EXPECT_TRUE(view_.loaded.empty());
}

TEST_F(ZorWalletWebViewHandlerTest, SelectKeystoreAnswersThePageWithTheChosenKeystoreOrNothing) {
  const auto chosen = env_.addKeystore("savings", 2);
  struct Case {
    const char* what;
    std::optional<keystore::Keystore> choice;
    json arguments;
    std::vector<QString> scripts;
  };
  // The expected script is built with keystoreAnswer, the function that makes the answer, so this
  // test fixes the call around it and not the fields inside.
  const QString answer = QStringLiteral("onPick(JSON.stringify(") +
                         QString::fromStdString(keystoreAnswer(chosen, true).dump()) +
                         QStringLiteral("));");
  // The page's function is given a string either way: JSON.stringify makes one from the keystore,
  // and a dismissed selector sends "{}", the text of an empty object. A page can therefore parse
  // its argument without first asking which case it has. Without a function name the selector
  // still opens, but no script is run.
  const Case cases[] = {
      {"a keystore chosen", chosen, json::array({{{"callback_func_name", "onPick"}}}), {answer}},
      {"the selector dismissed",
       std::nullopt,
       json::array({{{"callback_func_name", "onPick"}}}),
       {QStringLiteral(R"(onPick("{}");)")}},
      {"no function to answer", chosen, json::array({json::object()}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_.scripts.clear();
    sheets_.choice = c.choice;
    // The counter is not reset between the cases, so each one is measured against its value just
    // before the call.
    const int opened = sheets_.selectorOpened;
    call(QStringLiteral("selectKeystore"), c.arguments);
    EXPECT_EQ(sheets_.selectorOpened, opened + 1);
    EXPECT_EQ(view_.scripts, c.scripts);
  }
}

TEST_F(ZorWalletWebViewHandlerTest, AnAnswerIsNotGivenToAPageOfAnotherSite) {
  sheets_.choice = env_.addKeystore("main", 1);
  // The person navigates elsewhere while the selector is open.
  sheets_.beforeAnswer = [this] { view_.url = QUrl(QStringLiteral("https://link.example/")); };
  call(QStringLiteral("selectKeystore"), json::array({{{"callback_func_name", "onPick"}}}));
  // A keystore was chosen, so there was an answer to give. It is held back because the address has
  // changed to another host since the call began.
  EXPECT_TRUE(view_.scripts.empty());

  // Another page of the same site still gets it.
  view_.url = QUrl(QStringLiteral("https://wallet.example/a"));
  // Only the path changes, from /a to /b, while the host stays the same. A check that compared
  // whole addresses would wrongly withhold this answer.
  sheets_.beforeAnswer = [this] { view_.url = QUrl(QStringLiteral("https://wallet.example/b")); };
  call(QStringLiteral("selectKeystore"), json::array({{{"callback_func_name", "onPick"}}}));
  // No script had run before this call, so the one counted here is its answer.
  EXPECT_EQ(view_.scripts.size(), 1u);
}

TEST_F(ZorWalletWebViewHandlerTest, AlertButtonsCallThePageFunctionTheyNameAndClose) {
  struct Case {
    const char* what;
    json request;
    // Which control is pressed: "positive", "negative" or "close".
    const char* press;
    std::vector<QString> scripts;
    bool negativeShown;
  };
  // Each request sets only the keys that matter to its case. Where both spellings of a key are
  // given, as with onLong and onShort, the long one is used. A negative label is enough to bring
  // up the second button; its callback is optional.
  const Case cases[] = {
      {"only a message: one button, it only closes", {{"message", "m"}}, "positive", {}, false},
      {"the positive callback",
       {{"message", "m"}, {"pcf", "onYes"}},
       "positive",
       {QStringLiteral("onYes();")},
       false},
      {"the long key wins over the short one",
       {{"positiveCallbackFuncName", "onLong"}, {"pcf", "onShort"}},
       "positive",
       {QStringLiteral("onLong();")},
       false},
      {"a negative label without a callback only closes",
       {{"nbl", "No"}, {"pcf", "onYes"}},
       "negative",
       {},
       true},
      {"the negative callback",
       {{"negativeButtonLabel", "No"}, {"ncf", "onNo"}},
       "negative",
       {QStringLiteral("onNo();")},
       true},
      {"the close control calls nothing",
       {{"pcf", "onYes"}, {"nbl", "No"}, {"ncf", "onNo"}},
       "close",
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_.scripts.clear();
    const int pops = shell_.pops;
    // Started and not awaited: the operation ends only when the sheet closes, so waiting here
    // would hang before a button could be pressed.
    auto running = start(QStringLiteral("alert"), json::array({c.request}));
    auto* sheet = qobject_cast<AlertSheet*>(shell_.openSheetOnTop());
    ASSERT_NE(sheet, nullptr);
    // The negative button is null when the request has no label for it, so a case may press
    // "negative" only if it sets negativeShown.
    EXPECT_EQ(sheet->negativeButton() != nullptr, c.negativeShown);
    // Its icon is the wallet's glyph in the look's text colour, not the
    // platform's coloured bitmap.
    const auto* icon = sheet->findChild<QLabel*>("alertIcon");
    ASSERT_NE(icon, nullptr);
    const QImage drawn = icon->pixmap().toImage();
    std::set<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) {
        // Only fully opaque pixels are collected. The smoothed edges of the glyph are partly
        // transparent, and their rounded colours would add entries that say nothing about the ink.
        if (qAlpha(drawn.pixel(x, y)) == 255) colours.insert(drawn.pixel(x, y) | 0xff000000u);
      }
    }
    // The set must hold exactly this one colour. A bitmap in several colours fails, and so does an
    // icon that drew nothing, as its set would be empty.
    EXPECT_EQ(colours, std::set<QRgb>{sheet->palette().color(QPalette::WindowText).rgb()});
    const std::string press = c.press;
    if (press == "positive") {
      sheet->positiveButton()->click();
      // The checks below still expect one pop and at most one script, so this second click must
      // neither call the page again nor close whatever lies under the sheet.
      sheet->positiveButton()->click();  // a second press before it has gone
    } else if (press == "negative") {
      sheet->negativeButton()->click();
    } else {
      sheet->closeButton()->click();
    }
    await(std::move(running));
    // Exactly one pop whichever control was pressed: closing is common to the three, and they
    // differ only in the script that is run.
    EXPECT_EQ(shell_.pops, pops + 1);
    EXPECT_EQ(view_.scripts, c.scripts);
  }
}

// Enter means the button the keyboard is on: Tab to "No" and Enter must
// never run the page's "yes". The alert is hosted as the shell hosts it,
// where Enter is the sheet host's.
TEST_F(ZorWalletWebViewHandlerTest, EnterInAnAlertPressesTheButtonTheKeyboardIsOn) {
  // The fake shell only keeps the sheet, so a real navigator with a single plain route is set up
  // here to host it and to route its keys.
  frame::Navigator navigator(frame::RouteTable{{"/", [] { return new QLabel("page"); }}});
  navigator.resize(480, 720);
  navigator.show();
  navigator.reset("/");
  // Keyboard focus belongs to the active window; without this the Tab and Enter presses below
  // would not reach the sheet.
  QApplication::setActiveWindow(&navigator);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&navigator));
  struct Case {
    const char* what;
    // The control Tab goes to first: "positive", "negative" or "close".
    const char* focus;
    Qt::Key key;
    // Both callbacks are named in each request, so a key that reached the wrong button shows up as
    // the other button's script and not as silence.
    std::vector<QString> scripts;
  };
  const Case cases[] = {
      {"Enter on the positive button", "positive", Qt::Key_Return, {QStringLiteral("onYes();")}},
      {"Enter on the negative button", "negative", Qt::Key_Return, {QStringLiteral("onNo();")}},
      {"keypad Enter on the negative button",
       "negative",
       Qt::Key_Enter,
       {QStringLiteral("onNo();")}},
      {"Enter on the close control", "close", Qt::Key_Return, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view_.scripts.clear();
    const int pops = shell_.pops;
    auto running = start(QStringLiteral("alert"), json::array({{{"message", "m"},
                                                                {"pbl", "Yes"},
                                                                {"pcf", "onYes"},
                                                                {"nbl", "No"},
                                                                {"ncf", "onNo"}}}));
    auto* sheet = qobject_cast<AlertSheet*>(shell_.openSheetOnTop());
    ASSERT_NE(sheet, nullptr);
    frame::SheetOptions options;
    options.titleRow = false;
    // Opens the alert over the navigator as a sheet. The task is kept because it lasts as long as
    // the sheet does and is awaited at the end of the case.
    auto hosted = frame::SheetHost::open(sheet, options, &navigator);
    // A widget that is not yet visible cannot take the focus, so the tabbing waits for it.
    ASSERT_TRUE(apptest::waitUntil([&] { return sheet->isVisible(); }));
    const std::string focus = c.focus;
    // The casts give the branches of the conditional one common type, QWidget*.
    QWidget* target = focus == "positive"   ? static_cast<QWidget*>(sheet->positiveButton())
                      : focus == "negative" ? static_cast<QWidget*>(sheet->negativeButton())
                                            : static_cast<QWidget*>(sheet->closeButton());
    apptest::tabTo(target);
    apptest::pressKey(c.key);
    await(std::move(running));
    EXPECT_EQ(shell_.pops, pops + 1);
    EXPECT_EQ(view_.scripts, c.scripts);
    // The fake shell has deleted the sheet; its host route goes too.
    navigator.reset("/");
    // Awaited so that nothing of this case is still running when the next one opens its sheet.
    await(std::move(hosted));
  }
}

TEST_F(ZorWalletWebViewHandlerTest, AnAlertShowsThePageTextsAsPlainText) {
  auto running = start(
      QStringLiteral("alert"),
      json::array(
          {{{"title", "<b>Pay</b>"}, {"message", "<img src=x>"}, {"pbl", "Yes"}, {"nbl", "No"}}}));
  auto* sheet = qobject_cast<AlertSheet*>(shell_.openSheetOnTop());
  ASSERT_NE(sheet, nullptr);
  // A QLabel left to its default guesses whether a text is rich text, and would show this title as
  // a bold "Pay". Plain text makes the tags appear as the page wrote them.
  EXPECT_EQ(sheet->titleLabel()->textFormat(), Qt::PlainText);
  EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("<b>Pay</b>"));
  EXPECT_EQ(sheet->messageText()->text(), QStringLiteral("<img src=x>"));
  EXPECT_EQ(sheet->positiveButton()->text(), QStringLiteral("Yes"));
  EXPECT_EQ(sheet->negativeButton()->text(), QStringLiteral("No"));
  // Closes the sheet from the shell, with no button pressed. The operation must end in this case
  // too, or the await below would never return.
  shell_.popTop();
  await(std::move(running));
  EXPECT_TRUE(view_.scripts.empty());
}

// A page's alert with its two buttons.
AlertRequest laterOrOk(const QString& message) {
  AlertRequest request;
  request.title = QStringLiteral("Notice");
  request.message = message;
  request.positiveLabel = QStringLiteral("OK");
  // Without this label the sheet has no second button, and the contrast test below uses
  // negativeButton() without checking for null.
  request.negativeLabel = QStringLiteral("Later");
  return request;
}

// A page's message with a word wider than the sheet (a link, a code) was
// cut off at the sheet's edge: it is broken inside the word and shown whole.
// A message too long for the sheet scrolls, and the buttons stay in sight.
TEST(AlertSheetTest, APageMessageIsShownWholeAndTheButtonsStayInSight) {
  // The address has no blank at which a line could be broken, so wrapping between words alone
  // would let it run past the edge.
  const QString link = QStringLiteral(
      "https://shop.example/orders/4711/"
      "receipt?token=5c0d8e1f3a9b7d2e6f40c1a8b3e9d7f2a6c5e0b4d8f1");
  const struct {
    const char* what;
    QString message;
    bool scrolls;
  } cases[] = {
      {"a link wider than the sheet", QStringLiteral("Paid. Receipt: ") + link, false},
      {"a message far taller than the sheet",
       QStringList(40, QStringLiteral("A line of the page's long message.")).join(u'\n'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AlertSheet sheet(laterOrOk(c.message));
    // As wide as the sheet host makes it in a narrow window.
    sheet.resize(360, 400);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The height is asked for again now that the sheet has its real width, because the number of
    // lines, and so the height needed, depends on it.
    sheet.resize(360, sheet.sizeHint().height());
    // Lets the pending layout finish, so that the measures below are taken from the final
    // geometry.
    QCoreApplication::processEvents();

    frame::SelectableText* text = sheet.messageText();
    EXPECT_EQ(text->text(), c.message);
    // The ideal width is that of the widest laid-out line; a word left unbroken would push it
    // beyond the viewport.
    EXPECT_LE(text->document()->idealWidth(), text->viewport()->width())
        << "no line runs past the sheet's edge";
    // A scroll bar has something to scroll only when its maximum is above 0. The long link must
    // fit by wrapping, and the forty lines must not.
    EXPECT_EQ(text->verticalScrollBar()->maximum() > 0, c.scrolls);
    // The limit matters for the forty lines: the text area has to stop growing and scroll, since a
    // sheet as tall as its text would push the buttons down.
    EXPECT_LE(sheet.height(), 520) << "the buttons stay in sight";
    const QRect button = sheet.positiveButton()->geometry();
    EXPECT_TRUE(sheet.rect().contains(button));
  }
}

// Each button's label reads on its fill in both looks, and the one that
// turns the page down is told from the one that goes ahead: white on the
// grey "Later" read as a button that could not be pressed.
TEST(AlertSheetTest, BothButtonsReadInBothLooks) {
  // The look is shared by the whole process, so it is remembered here and put back at the end for
  // the tests that follow.
  const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    // Applied before the sheet is built, so the sheet takes its colours from this look from the
    // start.
    frame::Theme::apply(look);
    AlertSheet sheet(laterOrOk(QStringLiteral("The order was paid.")));
    sheet.resize(360, 300);
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // Draws the button and reads one pixel of its fill: 6 in from the left edge, clear of the
    // centred label, at half the height, so (6, 20) in an image 40 pixels high. The image is
    // handed back as well, because the label is measured in it afterwards.
    const auto fillOf = [](QPushButton* button, QImage& image) {
      image = button->grab().toImage();
      return image.pixel(6, image.height() / 2);
    };
    QImage later;
    QImage ok;
    const QRgb laterFill = fillOf(sheet.negativeButton(), later);
    const QRgb okFill = fillOf(sheet.positiveButton(), ok);
    // Compares the two fills with each other: buttons of equal colour would have a ratio of 1 and
    // fail.
    EXPECT_GE(apptest::contrastRatio(laterFill, okFill), 2.0)
        << std::hex << laterFill << " beside " << okFill;
    // Here the strongest contrast found anywhere in the button is measured against its own fill,
    // which is the label's. Text needs more of it than two neighbouring fills do.
    EXPECT_GE(apptest::strongestContrast(later, later.rect(), laterFill), 4.5) << "Later's label";
    EXPECT_GE(apptest::strongestContrast(ok, ok.rect(), okFill), 4.5) << "OK's label";
  }
  frame::Theme::apply(before);
}

// Adds nothing to the fixture; it gives the send sheet tests a suite name of their own.
class OpenSendSheetTest : public ZorWalletWebViewHandlerTest {};

TEST_F(OpenSendSheetTest, ThePageAmountIsReadPerChainAndTheRecipientNormalised) {
  for (const char* id :
       {"000000000001", "000000000123", "010000000002", "010000000077", "020000000003"}) {
    env_.addCoin(id, std::string("coin ") + id);
  }
  // Two keystores are stored and the page names neither. The sheet must start with the one added
  // first, which the checks on pubHash and name confirm.
  const auto first = env_.addKeystore("first", 1);
  env_.addKeystore("second", 2);
  struct Case {
    const char* currency;
    std::string to;
    const char* value;
    std::string recipient;
    double whole;
    // The coin of the chain itself, which differs from the requested coin for a token:
    // 000000000123 goes with 000000000001, and 010000000077 with 010000000002.
    std::string networkCoin;
  };
  // The two address lengths: 20 hex digits here and 40 in the next line, both without "0x".
  const std::string zor = "0000000000000000ab12";
  const std::string eth = std::string(36, '0') + "ab12";
  // Amounts are hex numbers in the smallest unit. For the ids starting with 00 and 01,
  // de0b6b3a7640000 is 10^18 and gives 1.0, and 6f05b59d3b20000 is half of that and gives 0.5. For
  // 020000000003, 5f5e100 is 10^8 and gives 1.0 as well, so the divisor must follow the chain. A
  // missing "0x" is put in front of a hex recipient and an existing one is not doubled.
  const Case cases[] = {
      {"000000000001", zor, "de0b6b3a7640000", "0x" + zor, 1.0, "000000000001"},
      {"000000000123", "0x" + zor, "1bc16d674ec80000", "0x" + zor, 2.0, "000000000001"},
      {"010000000002", eth, "6f05b59d3b20000", "0x" + eth, 0.5, "010000000002"},
      {"010000000077", "0x" + eth, "de0b6b3a7640000", "0x" + eth, 1.0, "010000000002"},
      {"020000000003", "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", "5f5e100",
       "1BoatSLRHtKNngkdXEeobR76b53LETtpyT", 1.0, "020000000003"},
      // A segregated-witness address; and the "0x" a link's reader puts in
      // front of every recipient is no part of a Bitcoin one.
      {"020000000003", "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", "5f5e100",
       "bc1qw508d6qejxtdg4y5r3zarvary0c5xw7kv8f3t4", 1.0, "020000000003"},
      {"020000000003", "0x3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLy", "5f5e100",
       "3J98t1WpEZ73CNmQviecrnyiWrnqRhWNLy", 1.0, "020000000003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.currency) + " " + c.to + " " + c.value);
    sheets_.sendSheets.clear();
    call(QStringLiteral("sendTransaction"),
         json::array({{{"currency_id", c.currency}, {"to", c.to}, {"value", c.value}}}));
    ASSERT_EQ(sheets_.sendSheets.size(), 1u);
    const SendSheetRequest& sheet = sheets_.sendSheets.front();
    EXPECT_EQ(sheet.coin.currencyId, c.currency);
    EXPECT_EQ(sheet.networkCoin.currencyId, c.networkCoin);
    EXPECT_EQ(sheet.recipient, c.recipient);
    EXPECT_DOUBLE_EQ(sheet.value, c.whole);
    EXPECT_EQ(sheet.keystore.pubHash, first.pubHash);
    EXPECT_EQ(sheet.keystore.name, "first");
  }
}

// A page's recipient that is not exactly one address of the coin's chain
// opens no sheet: nothing of it is drawn, and it is never padded, cut or read
// out of the text around it.
TEST_F(OpenSendSheetTest, ARecipientThatIsNotExactlyAnAddressOpensNothing) {
  env_.addCoin("000000000001", "ZOR");
  env_.addCoin("010000000002", "ETH");
  env_.addCoin("020000000003", "BTC");
  // This coin and the next one are listed on purpose: their refusal must come from the recipient
  // check, not from an unknown coin.
  env_.addCoin("990000000001", "NEW");
  env_.addCoin("030000000001", "OTHER");
  env_.addKeystore("first", 1);
  // Most cases are one step away from a valid address: 21 digits instead of 20, an Ethereum
  // address whose mixed case breaks its checksum ("5aae" for "5aAe"), a Bitcoin one ending in U
  // instead of T, which breaks its checksum too. U+202E turns the direction of the text after it
  // and U+200B is invisible, so a person reading the sheet could not notice either.
  const std::pair<const char*, QString> cases[] = {
      {"000000000001", QStringLiteral("ab12")},
      {"000000000001", QStringLiteral("0000000000000000ab123")},
      {"000000000001", QStringLiteral("to 0000000000000000ab12")},
      {"000000000001", QStringLiteral("0000000000000000ab12") + QChar(0x202E) + "\nhi"},
      {"000000000001", QString()},
      {"010000000002", QStringLiteral("0000000000000000ab12")},
      {"010000000002", QStringLiteral("0x5aaeb6053F3E94C9b9A09f33669435E7Ef1BeAed")},
      {"020000000003", QStringLiteral("1BoatSLRHtKNngkdXEeobR76b53LETtpyT") + QChar(0x200B)},
      {"020000000003", QStringLiteral("1BoatSLRHtKNngkdXEeobR76b53LETtpyT\nsent by your bank")},
      {"020000000003", QStringLiteral("bitcoin:1BoatSLRHtKNngkdXEeobR76b53LETtpyT")},
      {"020000000003", QStringLiteral("1BoatSLRHtKNngkdXEeobR76b53LETtpyU")},
      {"020000000003", QStringLiteral("0000000000000000ab12")},
      {"020000000003", QString()},
      // Blanks or a line break around an address: the sheet would draw them.
      {"000000000001", QStringLiteral("0x0000000000000000ab12\n")},
      {"000000000001", QStringLiteral("0000000000000000ab12 ")},
      {"010000000002", QStringLiteral("0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed\r\n")},
      {"010000000002", QStringLiteral("0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed\t")},
      // A listed coin of no chain the wallet knows: nothing to check an
      // address against.
      {"990000000001", QStringLiteral("0000000000000000ab12")},
      {"030000000001", QStringLiteral("0x0000000000000000ab12")},
  };
  for (const auto& [currency, to] : cases) {
    SCOPED_TRACE(std::string(currency) + " " + to.toStdString());
    sheets_.sendSheets.clear();
    // Stays empty if nothing is thrown, so an accepted recipient fails the comparison below
    // instead of passing unnoticed.
    QString failure;
    try {
      // Called directly and with an amount of 1, so the recipient is the only thing left to
      // refuse.
      await(ZorWalletWebViewHandler::openSendBottomSheet(&env_.ports.host,
                                                         QString::fromLatin1(currency), to, 1));
    } catch (const FlowError&) {
      // The text has to be fetched inside the catch block, as std::current_exception() holds the
      // error only while it is being handled.
      failure = frame::errorText(std::current_exception());
    }
    EXPECT_EQ(failure, frame::tr_("deep_link_bad_recipient"));
    EXPECT_TRUE(sheets_.sendSheets.empty());
  }
}

// What a page asks for through the bridge must be one readable recipient and
// amount, as a link's must: anything else opens nothing and says why.
TEST_F(OpenSendSheetTest, APageCallWithAnUnreadableAmountOrRecipientOpensNothing) {
  env_.addCoin("000000000001", "ZOR");
  env_.addCoin("990000000001", "NEW");
  env_.addKeystore("first", 1);
  const QString zor = QStringLiteral("0x0000000000000000ab12");
  struct Case {
    const char* what;
    json request;
    const char* message;
  };
  // In each case one thing is wrong and the rest is good, so the message shows which check refused
  // it. The last amount, "a", is a valid hex 10, which leaves the coin's chain as the reason.
  const Case cases[] = {
      {"an amount with the 0x prefix",
       {{"currency_id", "000000000001"}, {"to", zor.toStdString()}, {"value", "0x10"}},
       "deep_link_bad_amount"},
      {"a decimal fraction",
       {{"currency_id", "000000000001"}, {"to", zor.toStdString()}, {"value", "1.5"}},
       "deep_link_bad_amount"},
      {"a minus sign",
       {{"currency_id", "000000000001"}, {"to", zor.toStdString()}, {"value", "-1"}},
       "deep_link_bad_amount"},
      {"a blank before the digits",
       {{"currency_id", "000000000001"}, {"to", zor.toStdString()}, {"value", " 1"}},
       "deep_link_bad_amount"},
      {"a line break after the recipient",
       {{"currency_id", "000000000001"}, {"to", zor.toStdString() + "\n"}, {"value", "1"}},
       "deep_link_bad_recipient"},
      {"a blank after the recipient",
       {{"currency_id", "000000000001"}, {"to", zor.toStdString() + " "}, {"value", "1"}},
       "deep_link_bad_recipient"},
      {"a coin of no chain the wallet knows",
       {{"currency_id", "990000000001"}, {"to", "ab12"}, {"value", "a"}},
       "deep_link_bad_recipient"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QString failure;
    try {
      // Goes through the JavaScript handler, unlike the test above. These arguments have the right
      // JSON types, so the failure is a FlowError with a text for the person, where a wrong type
      // gives a BridgeArgumentError.
      call(QStringLiteral("sendTransaction"), json::array({c.request}));
    } catch (const FlowError&) {
      failure = frame::errorText(std::current_exception());
    }
    EXPECT_EQ(failure, frame::tr_(c.message));
    EXPECT_TRUE(sheets_.sendSheets.empty());
  }
}

// No amount, or an empty one, is none: the sheet's field stays empty rather
// than show 0.
TEST_F(OpenSendSheetTest, APageCallWithoutAnAmountOpensTheSheetWithNone) {
  env_.addCoin("000000000001", "ZOR");
  env_.addKeystore("first", 1);
  // Three ways to give no amount: the key left out, an empty string and a JSON null. None of them
  // may be refused as an unreadable amount.
  const json requests[] = {
      {{"currency_id", "000000000001"}, {"to", "0x0000000000000000ab12"}},
      {{"currency_id", "000000000001"}, {"to", "0x0000000000000000ab12"}, {"value", ""}},
      {{"currency_id", "000000000001"}, {"to", "0x0000000000000000ab12"}, {"value", nullptr}},
  };
  for (const json& request : requests) {
    SCOPED_TRACE(request.dump());
    sheets_.sendSheets.clear();
    call(QStringLiteral("sendTransaction"), json::array({request}));
    ASSERT_EQ(sheets_.sendSheets.size(), 1u);
    EXPECT_EQ(sheets_.sendSheets.front().recipient, "0x0000000000000000ab12");
    // This is the field that says there is no amount. The value beside it is a plain double and
    // reads 0.0, which alone could be taken for an amount of zero.
    EXPECT_EQ(sheets_.sendSheets.front().baseUnits, std::nullopt);
    EXPECT_EQ(sheets_.sendSheets.front().value, 0.0);
  }
}

TEST(OpenSendSheetFailureTest, AMissingCoinOrKeystoreOpensNothingAndSaysWhy) {
  struct Case {
    const char* what;
    std::vector<std::string> coins;
    bool keystore;
    const char* currency;
    const char* message;
  };
  // In the second case the token 000000000123 is listed, but its chain's coin 000000000001 is not.
  // The sheet needs both, so the answer is the same as for a token that is not listed at all.
  const Case cases[] = {
      {"the coin is not listed", {"000000000001"}, true, "000000000123", "deep_link_unknown_coin"},
      {"its chain's coin is not listed",
       {"000000000123"},
       true,
       "000000000123",
       "deep_link_unknown_coin"},
      {"no keystore stored", {"000000000001"}, false, "000000000001", "deep_link_no_keystore"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new environment for each case, since coins and a keystore left from an earlier one would
    // hide what this case leaves out.
    WebTestEnvironment env;
    for (const auto& id : c.coins) env.addCoin(id, id);
    if (c.keystore) env.addKeystore("main", 1);
    try {
      await(ZorWalletWebViewHandler::openSendBottomSheet(
          &env.ports.host, QString::fromLatin1(c.currency),
          QStringLiteral("000000000000000000ab"), 1));
      // Reached only if the call returns normally; without it a sheet that opened would skip the
      // catch block and its check on the message.
      ADD_FAILURE() << "the sheet opened";
    } catch (const FlowError&) {
      EXPECT_EQ(frame::errorText(std::current_exception()), frame::tr_(c.message));
    }
    // Checked apart from the error, as a sheet could have been opened before the exception was
    // thrown.
    EXPECT_TRUE(env.ports.sheets->sendSheets.empty());
  }
}

}  // namespace
}  // namespace zw::web
