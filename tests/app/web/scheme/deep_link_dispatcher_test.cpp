// The dispatcher carries out what the classification decided: sheets,
// partner flows, toasts and overlays, against fakes of those ports.
#include "web/scheme/deep_link_dispatcher.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

#include "common/log.h"
#include "frame/defines/display_metric_utils.h"
#include "frame/defines/error_text.h"
#include "frame/defines/translations.h"
#include "frame/widget/ports.h"
#include "support/app_test_support.h"
#include "web_test_env.h"

namespace zw::web {
namespace {

using apptest::await;
using apptest::waitUntil;
using nlohmann::json;
using test::WebTestEnvironment;

// Builds a link of the deep-link host that carries another link. The whole inner link is
// percent-encoded, so its own "?", "&" and "=" stay inside the single scheme parameter instead of
// splitting into parameters of the outer link. Applied twice, it also encodes the inner percent
// signs, so each layer takes away just one level of encoding.
QString redirect(const QString& link) {
  return QStringLiteral("https://link.example/r?scheme=") +
         QString::fromLatin1(QUrl::toPercentEncoding(link));
}

// The amount is hexadecimal base units: de0b6b3a7640000 is 10^18, which is 1.0 of a coin with 18
// decimals. The recipient is twenty digits without "0x". The coin id must be the one the tests add
// to the environment, or the link fails as an unknown coin.
const QString kPayment =
    QStringLiteral("zorvane://transaction?wid=000000000001&t=000000000000000000ab&v=de0b6b3a7640000");

// One dispatch in a fresh environment with a coin, a keystore and a window.
struct Dispatch {
  // The constructor runs the whole dispatch, so a test only reads the members afterwards. Coin,
  // keystore, prepared flow outcome and window are all set before the dispatch starts, because it
  // may use them at once. The default empty object stands for a flow that finished with nothing to
  // show.
  explicit Dispatch(std::optional<QString> link, json flowResult = json::object(),
                    std::optional<wallet::PartnerError> flowFailure = std::nullopt) {
    env.addCoin("000000000001", "ZOR");
    env.addKeystore("main", 1);
    env.ports.flows->result = std::move(flowResult);
    env.ports.flows->failure = std::move(flowFailure);
    test::provideWindow(env.ports.host, window);
    // Only the two expected kinds of failure become text. Another exception, such as a missing
    // port, leaves the constructor and fails the test. A throw skips the assignment to answer, so
    // at most one of answer and failure is set.
    try {
      answer = await(DeepLinkDispatcher::dispatch(&env.ports.host, std::move(link)));
    } catch (const FlowError&) {
      failure = frame::errorText(std::current_exception());
    } catch (const wallet::PartnerError&) {
      // The text is made inside the handler because std::current_exception() gives a null pointer
      // once the handler has been left.
      failure = frame::errorText(std::current_exception());
    }
  }

  // The flows in the order they were called, repeats included, so comparing the list also catches
  // a flow started twice.
  std::vector<std::string> flowNames() const {
    std::vector<std::string> names;
    for (const auto& call : env.ports.flows->calls) names.push_back(call.flow);
    return names;
  }
  // Counts the plain toasts with the "not supported" text rather than testing for one, so a toast
  // shown twice fails a row that expects 1. The cast is there because std::count returns a signed
  // number.
  size_t notSupported() const {
    const auto plain = env.ports.shell->texts(ToastKind::Plain);
    return static_cast<size_t>(std::count(plain.begin(), plain.end(), frame::tr_("not_supported")));
  }

  WebTestEnvironment env;
  test::FakeWindow window;
  // Empty when the dispatch threw. That differs from false, which is a normal answer saying the
  // link was not taken.
  std::optional<bool> answer;
  // The translated text of the failure, not its key or the exception's own message.
  std::optional<QString> failure;
};

// Each row gets its own Dispatch and so its own fakes; the counts start at zero and no row depends
// on the one before it.
TEST(DeepLinkDispatcherTest, EachKindOfLinkGetsItsAnswerAndItsAction) {
  struct Case {
    const char* what;
    // No link and an empty link are separate inputs, and the first two rows cover one each.
    std::optional<QString> link;
    std::optional<bool> answer;  // none: the dispatch fails
    size_t sendSheets = 0;
    size_t notSupported = 0;
    // The defaults let a row stop at its last interesting column. A row that names a failure has
    // to spell out the columns before it, which is why so many rows carry two zeros and an empty
    // list.
    std::vector<std::string> flows = {};
    const char* failure = nullptr;  // its translation key
  };
  const Case cases[] = {
      {"no link", std::nullopt, false},
      {"empty text", QString(), false},
      {"another site", QStringLiteral("https://example.org/share?wid=1"), false},
      {"payment link", kPayment, true, 1},
      {"share link",
       QStringLiteral("https://wallet.example/share?wid=000000000001&t=000000000000000000ab&v=1"),
       true, 1},
      {"share link of a coin the wallet does not list",
       QStringLiteral("https://wallet.example/share?wid=000000000999&t=000000000000000000ab&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_unknown_coin"},
      {"share link without its coin",
       QStringLiteral("https://wallet.example/share?t=ab"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_unknown_coin"},
      {"payment link without its coin",
       QStringLiteral("zorvane://transaction?t=ab"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_unknown_coin"},
      {"payment link without its recipient",
       QStringLiteral("zorvane://transaction?wid=000000000001&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_no_recipient"},
      // Ambiguous or unreadable: nothing opens, and the person is told why.
      {"share link with its recipient twice",
       QStringLiteral("https://wallet.example/share?wid=000000000001&t=000000000000000000ab"
                      "&t=000000000000000000cd&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_repeated_field"},
      {"payment link with its recipient under both names",
       QStringLiteral("zorvane://transaction?wid=000000000001&to=000000000000000000ab"
                      "&t=000000000000000000cd&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_repeated_field"},
      {"payment link with its coin under both names",
       QStringLiteral("zorvane://transaction?wid=000000000001&walletId=000000000001"
                      "&t=000000000000000000ab&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_repeated_field"},
      {"payment link with its amount under both names",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=000000000000000000ab&v=1"
                      "&value=ffff"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_repeated_field"},
      {"a line break after the recipient",
       QStringLiteral("zorvane://transaction?wid=000000000001&t=000000000000000000ab%0A&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_bad_recipient"},
      {"a blank after the recipient",
       QStringLiteral("https://wallet.example/share?wid=000000000001&t=000000000000000000ab+&v=1"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_bad_recipient"},
      {"another page of the wallet web host", QStringLiteral("https://wallet.example/notice"),
       false},
      {"a page named like the share page",
       QStringLiteral("https://wallet.example/shares?wid=000000000001&t=000000000000000000ab&v=1"),
       false},
      {"the custom scheme's unknown host", QStringLiteral("zorvane://wallet"), false, 0, 1},
      {"a partner link without its payload", QStringLiteral("zorvane://extinterface"), false, 0, 1},
      {"a payload that does not match", QStringLiteral("type="), true, 0, 1},
      {"an unknown type", QStringLiteral("type=storecouponqr;"), true, 0, 1},
      {"a type the wallet does not serve", QStringLiteral("type=PUSH_TRANSACTION_DELEGATE"), true,
       0, 1},
      {"a type in capitals", QStringLiteral("type=VESK;{}"), true, 0, 1},
      {"mutual authentication",
       QStringLiteral(R"(type=cc;{"session":"s1"})"),
       true,
       0,
       0,
       {"mutualAuthentication"}},
      {"its other name", QStringLiteral("type=ma"), true, 0, 0, {"mutualAuthentication"}},
      {"delegated transaction", QStringLiteral("type=txDelegate;{}"), true, 0, 0, {"txDelegate"}},
      {"its other spelling", QStringLiteral("type=txdelegate;{}"), true, 0, 0, {"txDelegate"}},
      {"bulk delegated transactions",
       QStringLiteral("type=masstxdelegate;{}"),
       true,
       0,
       0,
       {"massTxDelegate"}},
      {"payment gateway", QStringLiteral("type=bpg;{}"), true, 0, 0, {"blockchainPaymentGateway"}},
      {"single transfer", QStringLiteral("type=vesk;{}"), true, 0, 0, {"veskTxDelegate"}},
      {"bulk transfers", QStringLiteral("type=massvesk;{}"), true, 0, 0, {"massVeskTxDelegate"}},
      {"a payload whose object is not JSON",
       QStringLiteral("type=cc;{session}"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_invalid_payload"},
      // The session id goes out as a header line of every request the flow
      // makes: a line break there would add headers of the link's choosing.
      {"a session id with a line break",
       QStringLiteral(R"(type=cc;{"session":"s1\r\nX-Injected: yes"})"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_invalid_payload"},
      {"a session id with a control character",
       QStringLiteral(R"(type=txDelegate;{"session":"s1\u001b[2J"})"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_invalid_payload"},
      {"a payload whose values have the wrong kind",
       QStringLiteral(R"(type=cc;{"session":5})"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_invalid_payload"},
      {"an unreadable link",
       QStringLiteral("http://[wallet"),
       std::nullopt,
       0,
       0,
       {},
       "deep_link_invalid"},
      {"a redirect without a link", QStringLiteral("https://link.example/r"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flow result stays at its default empty object, so a partner flow in this table ends
    // without an overlay.
    Dispatch d(c.link);
    EXPECT_EQ(d.answer, c.answer);
    // The expected text goes through the same lookup as the real one, so the comparison holds
    // whatever language is loaded.
    if (c.failure) {
      EXPECT_EQ(d.failure, frame::tr_(c.failure));
    } else {
      // Without this, a row expecting an answer would not say why it failed; here the failure text
      // appears in the report.
      EXPECT_EQ(d.failure, std::nullopt);
    }
    EXPECT_EQ(d.env.ports.sheets->sendSheets.size(), c.sendSheets);
    EXPECT_EQ(d.notSupported(), c.notSupported);
    // An empty expected list is checked too: refused and unsupported links must start no flow at
    // all.
    EXPECT_EQ(d.flowNames(), c.flows);
    // Whatever the link, the window came forward first.
    EXPECT_EQ(d.window.calls, (std::vector<std::string>{"onTop", "notOnTop", "focus"}));
  }
}

TEST(DeepLinkDispatcherTest, APaymentLinkOpensTheSendSheetFilledIn) {
  Dispatch d(kPayment);
  // An assertion that stops the test, because front() on an empty vector is undefined behaviour.
  ASSERT_EQ(d.env.ports.sheets->sendSheets.size(), 1u);
  const auto& sheet = d.env.ports.sheets->sendSheets.front();
  EXPECT_EQ(sheet.coin.currencyId, "000000000001");
  // Eighteen zeros and "ab" are the link's twenty digits. They gain the "0x" prefix and nothing
  // else; padding them to forty digits would name a different address.
  EXPECT_EQ(sheet.recipient, "0x" + std::string(18, '0') + "ab") << "exactly as the link gives it";
  // The floating-point value is 10^18 base units divided by 10^18. It has limited precision, so
  // the exact amount is checked separately as an integer in base units.
  EXPECT_DOUBLE_EQ(sheet.value, 1.0);
  EXPECT_EQ(sheet.baseUnits, chain::BigInt("1000000000000000000"));
  // The decimals travel with the base units: 10^18 means 1.0 only when read with 18 decimals.
  EXPECT_EQ(sheet.baseUnitDecimals, 18u);
  EXPECT_EQ(sheet.keystore.name, "main");
}

// A link that names no amount leaves the sheet's amount empty, never 0.
TEST(DeepLinkDispatcherTest, ALinkWithoutAnAmountOpensTheSheetWithNone) {
  // Three ways to name no amount: the field is missing, the long name is empty, and the short name
  // is empty on a share link. All three must end the same way.
  for (const char* link :
       {"zorvane://transaction?wid=000000000001&t=000000000000000000ab",
        "zorvane://contract?walletId=000000000001&to=000000000000000000ab&value=",
        "https://wallet.example/share?wid=000000000001&t=000000000000000000ab&v="}) {
    SCOPED_TRACE(link);
    Dispatch d(QString::fromLatin1(link));
    ASSERT_EQ(d.env.ports.sheets->sendSheets.size(), 1u);
    const auto& sheet = d.env.ports.sheets->sendSheets.front();
    EXPECT_EQ(sheet.recipient, "0x000000000000000000ab");
    // The missing base units are what tells "no amount" from an amount of zero. The value of 0.0
    // below cannot do that, since a link asking for 0 would give the same number.
    EXPECT_EQ(sheet.baseUnits, std::nullopt);
    EXPECT_EQ(sheet.value, 0.0);
  }
}

// The window is raised by switching always-on-top on, then setting it back to what it was, then
// taking focus. In the table above the state was off, so the calls read onTop, notOnTop, focus;
// here it was on, so the second call is onTop again.
TEST(DeepLinkDispatcherTest, TheWindowKeepsItsAlwaysOnTopState) {
  WebTestEnvironment env;
  test::FakeWindow window;
  // Set before the dispatch, which has to read the earlier state before it changes it.
  window.onTop = true;
  test::provideWindow(env.ports.host, window);
  // An empty link is enough, because the window comes forward even when the link is not taken.
  EXPECT_FALSE(await(DeepLinkDispatcher::dispatch(&env.ports.host, QString())));
  EXPECT_EQ(window.calls, (std::vector<std::string>{"onTop", "onTop", "focus"}));
  EXPECT_TRUE(window.onTop);
}

// A flow that is still at work when its page goes (the in-app browser
// closed with Esc under the waiting overlay): the transaction went out, and
// its hash is still shown in the window.
TEST(DeepLinkDispatcherTest, AFlowWhosePageWentStillShowsItsOutcome) {
  // Replaces just one flow with one that suspends. A flow that finished at once would be over
  // before the page could be deleted, and the test would prove nothing.
  class SlowFlows : public test::FakePartnerFlows {
   public:
    QCoro::Task<Result> txDelegate(extinterface::TypeData) override {
      co_await QCoro::sleepFor(std::chrono::milliseconds(50));
      co_return Result{{"txHash", "0xabc"}};
    }
  };
  WebTestEnvironment env;
  test::FakeWindow window;
  test::provideWindow(env.ports.host, window);
  // Provided on the host, which outlives the page, and before the dispatch starts, so the dispatch
  // finds the slow flow rather than the plain fake.
  frame::provide<PartnerFlows>(env.ports.host, std::make_shared<SlowFlows>());
  // As a child of the host, the page reaches the host's ports through its parent.
  auto* page = new QWidget(&env.ports.host);
  // A QCoro task starts running when it is called, so by the next line the dispatch has already
  // gone as far as its first suspension.
  QCoro::Task<bool> dispatched =
      DeepLinkDispatcher::dispatch(page, QStringLiteral("type=txDelegate;{}"));
  // The page goes before the task is awaited. What runs after the flow resumes therefore has no
  // page to use and must show its outcome through the window.
  delete page;
  std::optional<QString> failure;
  try {
    // A QCoro task can be moved but not copied, so it is handed over here.
    await(std::move(dispatched));
  } catch (...) {
    failure = QString::fromUtf8(frame::errorText(std::current_exception()).toUtf8());
  }
  // The text is streamed only if the expectation fails, so the empty optional is not read when all
  // went well.
  EXPECT_FALSE(failure) << failure->toStdString();
  EXPECT_EQ(env.ports.shell->texts(ToastKind::Success),
            std::vector<QString>{QStringLiteral("0xabc")});
}

TEST(DeepLinkDispatcherTest,
     PartnerResultsShowTheirOverlayOnlyWhenNotEmptyAndWarnWhenSomethingWentWrong) {
  // The expected texts are read before any dispatch loads them.
  frame::Translations::initialize(apptest::sourceDir() / "resources/languages", "en_US");
  // Read only after the languages are loaded, so these are the English texts that the overlays are
  // compared with.
  const QString success = frame::tr_("external_interface_generic_service_success");
  const QString warning = frame::tr_("external_interface_callback_failed");
  const QString sessionWarning = frame::tr_("external_interface_session_callback_failed");
  const QString malformed = frame::tr_("external_interface_reply_hash_malformed");
  const QString different = frame::tr_("external_interface_reply_hash_different");
  // A row pairs what the flow returns with the texts the shell must show. The same link appears
  // with many results, because the result alone decides between no overlay, a success and a
  // warning.
  struct Case {
    const char* link;
    json result;
    // One entry is one toast. A text of several lines is still a single entry, joined with line
    // breaks; an empty list means no overlay of this kind.
    std::vector<QString> overlays;
    // Done, with a warning beside it: it shows as a warning, not a success.
    ToastKind kind = ToastKind::Success;
  };
  // The lines come in a fixed order: what was done, the hashes, the reply-hash warning, the
  // callback warning. With hash 0xabc, a different reply hash and a failed callback the overlay is
  // "0xabc", then the "different" text, then the callback text. A plain delegated transaction
  // shows its hash alone, a single transfer puts the success text above it. A replyHash value that
  // is not known, such as "elsewhere", adds nothing and keeps the success kind.
  const Case cases[] = {
      {"type=cc;{}", json::object(), {}},
      {"type=cc;{}", {{"session", "s"}}, {success}},
      {"type=txDelegate;{}", {{"txHash", "0xabc"}}, {QStringLiteral("0xabc")}},
      {"type=txDelegate;{}", json::object(), {}},
      {"type=vesk;{}", {{"txHash", "0xdef"}}, {success + QStringLiteral("\n0xdef")}},
      {"type=massvesk;{}",
       {{"count", 3}},
       {frame::tr_("external_interface_send_mass_transaction_success")}},
      {"type=bpg;{}", {{"txHash", "0x1"}}, {}},
      // A delegated transaction without a hash to show still says it went.
      {"type=txDelegate;{}", {{"txHash", ""}}, {success}},
      {"type=txDelegate;{}", {{"txHash", nullptr}}, {success}},
      // Done, but the partner could not be told: the warning follows what
      // was done, the hash included, as in the window's own road.
      {"type=txDelegate;{}",
       {{"txHash", "0xabc"}, {"callbackFailed", true}},
       {QStringLiteral("0xabc\n") + warning},
       ToastKind::Warning},
      {"type=txDelegate;{}",
       {{"txHash", "0xabc"}, {"callbackFailed", false}},
       {QStringLiteral("0xabc")}},
      // No transaction in a session's opening: the warning is the session's.
      {"type=cc;{}",
       {{"result", nullptr}, {"sessionCallbackFailed", true}},
       {success + u'\n' + sessionWarning},
       ToastKind::Warning},
      {"type=vesk;{}",
       {{"txHash", "0xdef"}, {"sessionCallbackFailed", true}},
       {success + QStringLiteral("\n0xdef\n") + sessionWarning},
       ToastKind::Warning},
      {"type=vesk;{}",
       {{"txHash", "0xdef"}, {"callbackFailed", true}},
       {success + QStringLiteral("\n0xdef\n") + warning},
       ToastKind::Warning},
      {"type=massvesk;{}",
       {{"result", "ok"}, {"callbackFailed", true}},
       {frame::tr_("external_interface_send_mass_transaction_success") + u'\n' + warning},
       ToastKind::Warning},
      {"type=bpg;{}",
       {{"result", "paid"}, {"callbackFailed", true}},
       {warning},
       ToastKind::Warning},
      // A reply that named a hash not the wallet's: the wallet's own hash,
      // then the warning, before the callback's.
      {"type=txDelegate;{}",
       {{"txHash", "0xabc"}, {"replyHash", "malformed"}},
       {QStringLiteral("0xabc\n") + malformed},
       ToastKind::Warning},
      {"type=txDelegate;{}",
       {{"txHash", "0xabc"}, {"replyHash", "different"}, {"callbackFailed", true}},
       {QStringLiteral("0xabc\n") + different + u'\n' + warning},
       ToastKind::Warning},
      {"type=vesk;{}",
       {{"txHash", "0xdef"}, {"replyHash", "different"}},
       {success + QStringLiteral("\n0xdef\n") + different},
       ToastKind::Warning},
      {"type=bpg;{}",
       {{"result", nullptr}, {"replyHash", "malformed"}},
       {malformed},
       ToastKind::Warning},
      // A bill shows nothing of its own; warned, the wallet's own hashes
      // come first, so the person can find what was paid.
      {"type=bpg;{}", {{"result", "0x1"}, {"txHashes", {"0x1", "0x2"}}}, {}},
      {"type=bpg;{}",
       {{"result", nullptr}, {"txHashes", {"0x1", "0x2"}}, {"replyHash", "different"}},
       {QStringLiteral("0x1\n0x2\n") + different},
       ToastKind::Warning},
      {"type=bpg;{}",
       {{"result", "0x1"}, {"txHashes", {"0x1"}}, {"callbackFailed", true}},
       {QStringLiteral("0x1\n") + warning},
       ToastKind::Warning},
      {"type=txDelegate;{}",
       {{"txHash", "0xabc"}, {"replyHash", "elsewhere"}},
       {QStringLiteral("0xabc")}},
      // A batch shows the wallet's own hash of each transaction.
      {"type=massvesk;{}",
       {{"result", "ok"}, {"txHashes", {"0x1", "0x2"}}},
       {frame::tr_("external_interface_send_mass_transaction_success") +
        QStringLiteral("\n0x1\n0x2")}},
  };
  for (const Case& c : cases) {
    // The link alone would not identify a row, so the trace carries the flow's result as well.
    SCOPED_TRACE(std::string(c.link) + " " + c.result.dump());
    Dispatch d(QString::fromLatin1(c.link), c.result);
    // A warning does not change the answer: the link was still taken.
    EXPECT_EQ(d.answer, true);
    EXPECT_EQ(d.env.ports.shell->texts(c.kind), c.overlays);
    // The other kind must stay empty, so a warned result cannot show a success toast next to its
    // warning.
    const ToastKind other = c.kind == ToastKind::Success ? ToastKind::Warning : ToastKind::Success;
    EXPECT_TRUE(d.env.ports.shell->texts(other).empty());
    // Success and warning overlays stay up equally long. Toasts of another kind are skipped here
    // because the duration is only fixed for overlays.
    for (const auto& toast : d.env.ports.shell->toasts) {
      if (toast.kind == c.kind) {
        EXPECT_EQ(toast.duration, kOverlayDuration);
      }
    }
    EXPECT_TRUE(d.env.ports.shell->texts(ToastKind::Error).empty());
  }
}

TEST(DeepLinkDispatcherTest, AWrappedFlowThatFailsShowsOneErrorAndStillTakesTheLink) {
  // The flow's own English line never reaches the person: its kind does.
  const wallet::PartnerError refused(wallet::PartnerError::Kind::SubmissionRefused,
                                     "Exception: Refused.");
  // For these four types the dispatcher catches the flow's failure itself: it shows one error
  // toast and still answers true.
  for (const char* link :
       {"type=cc;{}", "type=txDelegate;{}", "type=vesk;{}", "type=massvesk;{}"}) {
    SCOPED_TRACE(link);
    // The fake also holds a result with a hash, so a success overlay would have something to show
    // if the failure did not win.
    Dispatch d(QString::fromLatin1(link), {{"txHash", "0x1"}}, refused);
    EXPECT_EQ(d.answer, true);
    EXPECT_EQ(d.env.ports.shell->texts(ToastKind::Error),
              std::vector<QString>{frame::tr_("external_interface_send_transaction_fail")});
    EXPECT_TRUE(d.env.ports.shell->texts(ToastKind::Success).empty());
  }
  // For these two types the failure leaves the dispatch instead. There is no answer and no toast;
  // the caller receives the exception and has to show it.
  for (const char* link : {"type=bpg;{}", "type=massTxDelegate"}) {
    SCOPED_TRACE(link);
    Dispatch d(QString::fromLatin1(link), json::object(), refused);
    EXPECT_EQ(d.answer, std::nullopt);
    EXPECT_EQ(d.failure, frame::tr_("external_interface_send_transaction_fail"));
    EXPECT_TRUE(d.env.ports.shell->toasts.empty());
  }
}

TEST(DeepLinkDispatcherTest, ThePayloadReachesTheFlowAsItsRequest) {
  Dispatch d(QStringLiteral(
      R"(zorvane://extinterface?payload=type%3DtxDelegate%3B%7B%22session%22%3A%22s1%22%2C%22pull%22%3A%22https%3A%2F%2Fp.example%2Ftx%22%7D)"));
  // The payload decodes to type=txDelegate; followed by an object with the session "s1" and the
  // pull address. Those fields must arrive at the flow decoded, and front() below needs this call
  // to exist.
  ASSERT_EQ(d.env.ports.flows->calls.size(), 1u);
  const auto& request = d.env.ports.flows->calls.front().request;
  EXPECT_EQ(request.session(), "s1");
  EXPECT_EQ(request.pull(), "https://p.example/tx");
  // A field the payload does not name stays absent rather than becoming an empty text.
  EXPECT_EQ(request.callback(), std::nullopt);
}

TEST(DeepLinkDispatcherTest, ABarePayloadIsLoggedAsItsLinkWithoutItsSession) {
  // The capture has to exist before the dispatch, since it can only hold what is logged during its
  // life.
  zw::ScopedLogCapture log(LogChannel::Web3Zor);
  Dispatch d(QStringLiteral(R"(type=cc;{"session":"secret-session-7"})"));
  // The expected text stops after the type, so it says nothing about how the rest of the payload
  // is written in the log. The next check covers the part that matters, the session.
  EXPECT_TRUE(log.contains("replace scheme : zorvane://extinterface?payload=type%3Dcc"))
      << log.text();
  EXPECT_FALSE(log.contains("secret-session-7")) << log.text();
  // Leaving the session out concerns the log alone: the flow still runs.
  EXPECT_EQ(d.flowNames(), std::vector<std::string>{"mutualAuthentication"});

  // A payload that does not parse is not quoted in the log either.
  Dispatch broken(QStringLiteral(R"(type=cc;{"session":"secret-session-8",})"));
  // The comma before the closing brace makes the object invalid JSON although it begins and ends
  // like one. A JSON parse error can quote the text it last read, so logging that message as it
  // stands could put the session in the log.
  EXPECT_EQ(broken.failure, frame::tr_("deep_link_invalid_payload"));
  EXPECT_TRUE(log.contains("invalid payload")) << log.text();
  EXPECT_FALSE(log.contains("secret-session-8")) << log.text();
}

TEST(DeepLinkDispatcherTest, ARedirectAnswersAtOnceAndItsLinkIsHandledAfter) {
  WebTestEnvironment env;
  env.addCoin("000000000001", "ZOR");
  env.addKeystore("main", 1);
  // A reference to the fake's own list, so the waiting below sees sheets that are added later.
  auto& sheets = env.ports.sheets->sendSheets;
  // The answer says only that the redirect was taken. The carried link is handled afterwards on
  // the event loop, so its sheet has to be waited for.
  EXPECT_TRUE(await(DeepLinkDispatcher::dispatch(&env.ports.host, redirect(kPayment))));
  EXPECT_TRUE(waitUntil([&] { return sheets.size() == 1; }));

  // The carried link fails: the person sees why.
  EXPECT_TRUE(await(DeepLinkDispatcher::dispatch(
      &env.ports.host,
      redirect(QStringLiteral("zorvane://transaction?wid=000000000999&t=000000000000000000ab")))));
  // The dispatch has already answered, so the carried link's failure can no longer reach the
  // caller as an exception. It arrives as an error toast instead.
  EXPECT_TRUE(waitUntil([&] { return !env.ports.shell->texts(ToastKind::Error).empty(); }));
  EXPECT_EQ(env.ports.shell->texts(ToastKind::Error).front(), frame::tr_("deep_link_unknown_coin"));
}

// Depths one to three reach the payment link; the fourth redirect is refused with a toast. The
// limit keeps a chain of redirects from going on without end.
TEST(DeepLinkDispatcherTest, RedirectsNestAtMostThreeDeep) {
  for (int depth = 1; depth <= 4; ++depth) {
    SCOPED_TRACE(depth);
    WebTestEnvironment env;
    env.addCoin("000000000001", "ZOR");
    env.addKeystore("main", 1);
    QString link = kPayment;
    // Wraps the payment link once per level, so depth 2 is a redirect to a redirect to the payment
    // link.
    for (int i = 0; i < depth; ++i) link = redirect(link);
    // True even at depth four: the outermost redirect is taken before anyone knows how deep the
    // chain goes.
    EXPECT_TRUE(await(DeepLinkDispatcher::dispatch(&env.ports.host, link)));
    const auto& sheets = env.ports.sheets->sendSheets;
    const auto& toasts = env.ports.shell->toasts;
    // Waits for either outcome, so a wrong one is reported by the checks below and not as a
    // timeout.
    EXPECT_TRUE(waitUntil([&] { return !sheets.empty() || !toasts.empty(); }));
    // Gives a second outcome time to turn up. Without it, a sheet followed by a late toast could
    // pass unnoticed.
    apptest::spin(std::chrono::milliseconds(50));
    if (depth <= 3) {
      EXPECT_EQ(sheets.size(), 1u);
      EXPECT_TRUE(toasts.empty());
    } else {
      EXPECT_TRUE(sheets.empty());
      ASSERT_EQ(toasts.size(), 1u);
      EXPECT_EQ(toasts.front().text, frame::tr_("not_supported"));
    }
  }
}

TEST(DeepLinkDispatcherTest, ALinkActsInTheWindowItWasDispatchedForOnly) {
  WebTestEnvironment env;
  env.addCoin("000000000001", "ZOR");
  env.addKeystore("main", 1);
  // A second set of ports beside the environment's own. The coin and keystore belong to the
  // environment, so what the test tells apart is where a link acts, not what it finds.
  test::WiredPorts other;
  // A widget inside the window finds the window's ports.
  auto* inner = new QWidget(&other.host);
  // One link that opens a sheet and one that only shows a toast, so both the sheets port and the
  // shell port are checked.
  const std::pair<QString, bool> links[] = {{kPayment, true},
                                            {QStringLiteral("zorvane://unknown"), false}};
  for (const auto& [link, sheet] : links) {
    SCOPED_TRACE(link.toStdString());
    // The environment's lists are not cleared in this loop, so an unchanged total means nothing
    // was added to either.
    const size_t before = env.ports.shell->toasts.size() + env.ports.sheets->sendSheets.size();
    await(DeepLinkDispatcher::dispatch(inner, link));
    EXPECT_EQ(other.sheets->sendSheets.size(), sheet ? 1u : 0u);
    EXPECT_EQ(other.shell->toasts.size(), sheet ? 0u : 1u);
    EXPECT_EQ(env.ports.shell->toasts.size() + env.ports.sheets->sendSheets.size(), before);
    // Emptied after each link, so the next round's expected counts start from zero again.
    other.sheets->sendSheets.clear();
    other.shell->toasts.clear();
  }
}

TEST(DeepLinkDispatcherTest, AWindowWithoutThePortsFailsTheDispatchInsteadOfReachingAnother) {
  WebTestEnvironment env;
  env.addCoin("000000000001", "ZOR");
  env.addKeystore("main", 1);
  // A window with no ports of its own, while the environment's ports exist and would be easy to
  // reach by mistake.
  QWidget bare;
  EXPECT_THROW(await(DeepLinkDispatcher::dispatch(&bare, kPayment)), frame::MissingPortError);
  // A null widget is treated like a window without ports: the dispatch fails with the same error.
  EXPECT_THROW(await(DeepLinkDispatcher::dispatch(nullptr, kPayment)), frame::MissingPortError);
  EXPECT_TRUE(env.ports.sheets->sendSheets.empty());
  EXPECT_TRUE(env.ports.shell->toasts.empty());
}

TEST(DeepLinkDispatcherTest, TheUrlOverrideTakesWhatTheDispatcherTakes) {
  WebTestEnvironment env;
  // The decision for a browser page: true means the dispatcher gets the link, false leaves it to
  // the page.
  const UrlOverride decider = DeepLinkDispatcher::urlOverride(&env.ports.host);
  const std::pair<const char*, bool> cases[] = {
      {"https://wallet.example/page", false}, {"https://wallet.example/share?wid=1", true},
      {"https://link.example/r", true},       {"zorvane://transaction", true},
      {"zorvane://unknown", false},           {"type=cc", true},
      {"https://example.org/", false},        {"http://[wallet", true},
  };
  for (const auto& [link, taken] : cases) {
    EXPECT_EQ(decider.takes(QString::fromLatin1(link)), taken) << link;
  }
}

}  // namespace
}  // namespace zw::web
