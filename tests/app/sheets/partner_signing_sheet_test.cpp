#include "sheets/partner_signing_sheet.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>
#include <QTextDocument>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <thread>

#include "bridge/gui_call.h"
#include "chain_client/utils/hex.h"
#include "chain_client/utils/rlp.h"
#include "frame/defines/translations.h"
#include "frame/widget/feedback.h"
#include "frame/widget/sheet_host.h"
#include "frame/widget/theme.h"
#include "sheets/partner_gui_ports.h"
#include "sheets/sheet_test_support.h"
#include "sheets/signing_lines_view.h"
#include "support/app_test_support.h"
#include "support/contrast.h"
#include "support/keyboard.h"
#include "support/sheet_input.h"
#include "wallet/partner/delegated_transactions.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;
using chain::BigInt;

wallet::SigningSummary coinSummary() {
  wallet::SigningSummary summary;
  summary.origin = "https://shop.example:443";
  summary.items = {{"0x0000000000000b0b0001", BigInt("1500000000000000000"), "", {}},
                   {"0x0000000000000b0b0002", BigInt("20000000000000000000"), "", {}}};
  summary.fee = BigInt("9800000000000000");
  return summary;
}

TEST(SigningLinesTest, ShowOriginCoinEachTransferFeeAndCount) {
  const std::vector<SigningLine> expected = {
      {frame::tr_("external_interface_confirm_origin"), "https://shop.example:443"},
      {frame::tr_("external_interface_confirm_token"), "ZOR"},
      {frame::tr_("external_interface_confirm_recipient"), "0x0000000000000b0b0001"},
      {frame::tr_("external_interface_confirm_amount"), "1.5 ZOR"},
      {frame::tr_("external_interface_confirm_recipient"), "0x0000000000000b0b0002"},
      {frame::tr_("external_interface_confirm_amount"), "20 ZOR"},
      {frame::tr_("external_interface_confirm_fee"), "0.0098 ZOR"},
      {frame::tr_("external_interface_confirm_count"), "2"},
  };
  EXPECT_EQ(signingLines(coinSummary()), expected);
}

TEST(SigningLinesTest, TokenCallsNameTheContractAndOtherMethodsTheirParameters) {
  wallet::SigningSummary summary;
  summary.origin = "https://shop.example:443";
  summary.contract = "0x000000000000000c0de2";
  summary.items = {
      {"0x0000000000000b0b0001", BigInt(7), "TRANSFER", {"0x0000000000000b0b0001", "7"}},
      {"0x0000000000000b0b0003", std::nullopt, "APPROVE", {"0x0000000000000b0b0003", "true"}}};
  const auto lines = signingLines(summary);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1].value, "0x000000000000000c0de2");
  EXPECT_EQ(lines[3].value, "0.000000000000000007");
  EXPECT_EQ(lines[4], (SigningLine{frame::tr_("external_interface_confirm_call"),
                                   "APPROVE 0x0000000000000b0b0003 true"}));
}

// A partner's token body as signed: only a transfer of an amount reads as
// recipient and amount; an item's or a coupon's TRANSFER moves the record of
// that number, so its number is shown as the call's, never as a tiny amount.
TEST(SigningLinesTest, OnlyATransferOfAnAmountShowsAnAmount) {
  const struct {
    const char* name;
    const char* body;
    std::vector<SigningLine> lines;
  } cases[] = {
      {"a token's TRANSFER of 1500 units",
       "d11401ce8a0000000000000b0b00018205dc",
       {{frame::tr_("external_interface_confirm_recipient"), "0x0000000000000b0b0001"},
        {frame::tr_("external_interface_confirm_amount"), "0.0000000000000015"}}},
      {"an item's TRANSFER of item 5",
       "cf1e02cc8a0000000000000b0b000105",
       {{frame::tr_("external_interface_confirm_call"), "TRANSFER 0x0000000000000b0b0001 5"}}},
      {"a coupon's TRANSFER of coupon 7",
       "cf2802cc8a0000000000000b0b000107",
       {{frame::tr_("external_interface_confirm_call"), "TRANSFER 0x0000000000000b0b0001 7"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto tx = wallet::DelegatedTransactions::tokenCall(
        "0x0000000000000a11ce01", {}, "0x000000000000000c0de2", chain::hex::decode(c.body));
    wallet::SigningSummary summary;
    summary.origin = "https://shop.example:443";
    summary.contract = tx.to;
    summary.items = {wallet::DelegatedTransactions::describe(tx)};
    const auto lines = signingLines(summary);
    const std::vector<SigningLine> items(lines.begin() + 2, lines.end() - 2);
    EXPECT_EQ(items, c.lines);
  }
}

TEST(SigningLinesTest, ATokenCallToNoContractSaysSoAndNamesNoCoin) {
  for (const char* contract : {"", "0x"}) {
    SCOPED_TRACE(contract);
    wallet::SigningSummary summary;
    summary.origin = "https://shop.example:443";
    summary.contract = contract;
    summary.items = {{"0x0000000000000b0b0001",
                      BigInt("5000000000000000000"),
                      "TRANSFER",
                      {"0x0000000000000b0b0001", "5000000000000000000"}}};
    const auto lines = signingLines(summary);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[1], (SigningLine{frame::tr_("external_interface_confirm_token"),
                                     frame::tr_("external_interface_confirm_no_contract")}));
    EXPECT_EQ(lines[3].value, "5");
  }
}

wallet::AuthenticationSummary sessionSummary() {
  return {"https://shop.example:443", "0x00000000000000a2b3c4", "main",
          "0x0000000000000a11ce01"};
}

TEST(SigningLinesTest, TheSessionQuestionNamesWhoAsksWhoProvedItAndWhichWallet) {
  const std::vector<SigningLine> expected = {
      {frame::tr_("external_interface_confirm_origin"), "https://shop.example:443"},
      {frame::tr_("external_interface_session_partner"), "0x00000000000000a2b3c4"},
      {frame::tr_("external_interface_session_wallet"), "main"},
      {frame::tr_("external_interface_session_account"), "0x0000000000000a11ce01"},
  };
  EXPECT_EQ(sessionLines(sessionSummary()), expected);
}

class PartnerSigningSheetTest : public ::testing::Test {
 protected:
  PartnerSigningSheetTest()
      : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator_));
    navigator_.reset("/");
  }
  ~PartnerSigningSheetTest() override {
    navigator_.reset("/");
    apptest::spin(std::chrono::milliseconds(10));
  }
  // The sheet once it takes input, as a person meets it; or as it first
  // shows, still refusing input, with `waitForInput` false.
  template <class Summary>
  PartnerSigningSheet* open(Summary summary, bool waitForInput = true) {
    run(PartnerSigningSheet::ask(std::move(summary), &navigator_));
    auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
    EXPECT_NE(frame, nullptr);
    EXPECT_TRUE(waitUntil([&] { return frame && frame->panel()->isVisible(); }));
    if (frame && waitForInput) {
      EXPECT_TRUE(waitUntil([&] { return !frame->isGuarded(); }));
    }
    return frame ? qobject_cast<PartnerSigningSheet*>(frame->content()) : nullptr;
  }
  QCoro::Task<void> run(QCoro::Task<bool> asked) {
    approved_ = co_await asked;
    ended_ = true;
  }
  // Opens the sheet of `summary` in each look in turn, hands it to `check`,
  // and declines it.
  void inBothLooks(const wallet::SigningSummary& summary,
                   const std::function<void(PartnerSigningSheet*)>& check) {
    const frame::Brightness before = frame::SystemColorScheme::instance().brightness();
    for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
      SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
      frame::Theme::apply(look);
      ended_ = false;
      PartnerSigningSheet* sheet = open(summary);
      ASSERT_NE(sheet, nullptr);
      apptest::spin(std::chrono::milliseconds(20));
      check(sheet);
      sheet->declineButton()->click();
      ASSERT_TRUE(waitUntil([&] { return ended_; }));
    }
    frame::Theme::apply(before);
  }

  frame::Navigator navigator_;
  bool approved_ = false;
  bool ended_ = false;
};

TEST_F(PartnerSigningSheetTest, OnlySignApproves) {
  const struct {
    const char* name;
    std::function<void(PartnerSigningSheet&)> act;
    bool approved;
  } ways[] = {
      {"sign", [](PartnerSigningSheet& s) { s.approveButton()->click(); }, true},
      // The sheet opens with the keyboard on "decline", and Enter presses
      // the button its mark is on: a signature is never one key away.
      {"enter as it opens",
       [](PartnerSigningSheet& s) {
         ASSERT_TRUE(s.declineButton()->hasFocus());
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       false},
      {"decline", [](PartnerSigningSheet& s) { s.declineButton()->click(); }, false},
      {"escape", [](PartnerSigningSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }, false},
      // Enter presses the button the keyboard's mark is on: on "decline" it
      // never signs (it used to press the default "sign" instead).
      {"tab to decline, enter",
       [](PartnerSigningSheet& s) {
         apptest::tabTo(s.declineButton());
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       false},
      {"tab to sign, enter",
       [](PartnerSigningSheet& s) {
         apptest::tabTo(s.approveButton());
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       },
       true},
      // A window can take keys without being the active one (a link handed
      // over from a browser raises it without activating it): Enter goes to
      // its focused "decline" and must press that, not the default "sign".
      {"enter while another window is the active one",
       [](PartnerSigningSheet& s) {
         ASSERT_TRUE(s.declineButton()->hasFocus());
         QWidget other;
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         ASSERT_EQ(s.window()->focusWidget(), s.declineButton());
         QTest::keyClick(s.declineButton(), Qt::Key_Return);
       },
       false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ended_ = false;
    approved_ = !way.approved;
    PartnerSigningSheet* sheet = open(coinSummary());
    ASSERT_NE(sheet, nullptr);
    way.act(*sheet);
    ASSERT_TRUE(waitUntil([&] { return ended_; }));
    EXPECT_EQ(approved_, way.approved);
  }
}

// The second click of the double click that chose the wallet, or an Enter
// pressed twice, reaches the confirmation as it comes up: it answers
// neither, moves nothing, and the person still gets to read it.
TEST_F(PartnerSigningSheetTest, TheClickOrEnterThatOpenedItDoesNotAnswerIt) {
  // Clicks as the window system delivers them: to the window, at the
  // button's place.
  const auto at = [](QWidget* button) {
    return button->mapTo(button->window(), button->rect().center());
  };
  const struct {
    const char* name;
    std::function<void(PartnerSigningSheet&)> act;
  } early[] = {
      {"a click on sign",
       [&](PartnerSigningSheet& s) {
         QTest::mouseClick(s.window()->windowHandle(), Qt::LeftButton, {}, at(s.approveButton()));
       }},
      {"a double click on sign",
       [&](PartnerSigningSheet& s) {
         QTest::mouseDClick(s.window()->windowHandle(), Qt::LeftButton, {}, at(s.approveButton()));
       }},
      {"enter",
       [](PartnerSigningSheet& s) {
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
       }},
      // Beside the sheet, where a click once taken puts the sheet away.
      {"a click on the dimmed page beside it",
       [](PartnerSigningSheet& s) {
         QTest::mouseClick(s.window()->windowHandle(), Qt::LeftButton, {}, QPoint(4, 4));
       }},
  };
  for (const bool session : {false, true}) {
    for (const auto& press : early) {
      SCOPED_TRACE(std::string(session ? "session: " : "signing: ") + press.name);
      ended_ = false;
      PartnerSigningSheet* sheet =
          session ? open(sessionSummary(), false) : open(coinSummary(), false);
      ASSERT_NE(sheet, nullptr);
      press.act(*sheet);
      apptest::spin(std::chrono::milliseconds(50));
      EXPECT_FALSE(ended_) << "answered before the person could read it";
      auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
      ASSERT_NE(frame, nullptr);
      EXPECT_EQ(frame->content(), sheet);
      // Nor did it move the keyboard's mark off "decline": once the sheet
      // takes input, the person's next Enter declines.
      ASSERT_TRUE(waitUntil([&] { return apptest::takesInput(sheet); }));
      apptest::spin(std::chrono::milliseconds(10));
      EXPECT_TRUE(sheet->declineButton()->hasFocus());
      QTest::keyClick(sheet->window()->focusWidget(), Qt::Key_Return);
      ASSERT_TRUE(waitUntil([&] { return ended_; }));
      EXPECT_FALSE(approved_);
    }
  }
}

// The session question: the same choice, in its own words, and only the
// approving button opens the session.
TEST_F(PartnerSigningSheetTest, TheSessionQuestionOpensASessionOnlyWhenApproved) {
  const struct {
    const char* name;
    std::function<void(PartnerSigningSheet&)> act;
    bool approved;
  } ways[] = {
      {"open session", [](PartnerSigningSheet& s) { QTest::mouseClick(s.approveButton(), Qt::LeftButton); },
       true},
      {"decline", [](PartnerSigningSheet& s) { QTest::mouseClick(s.declineButton(), Qt::LeftButton); },
       false},
      {"escape", [](PartnerSigningSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }, false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ended_ = false;
    approved_ = !way.approved;
    wallet::AuthenticationSummary summary = sessionSummary();
    summary.origin = "https://<i>shop</i>.example";
    PartnerSigningSheet* sheet = open(summary);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(navigator_.currentName(), QStringLiteral("partner_session"));
    EXPECT_EQ(sheet->approveButton()->text(), frame::tr_("external_interface_session_approve"));
    ASSERT_EQ(sheet->values().size(), 4u);
    // The mark-up shows as written: read as rich text it would show "shop".
    EXPECT_EQ(sheet->values()[0]->text(), "https://<i>shop</i>.example");
    EXPECT_EQ(sheet->values()[1]->text(), "0x00000000000000a2b3c4");
    way.act(*sheet);
    ASSERT_TRUE(waitUntil([&] { return ended_; }));
    EXPECT_EQ(approved_, way.approved);
  }
}

TEST_F(PartnerSigningSheetTest, PartnerTextIsPlainText) {
  wallet::SigningSummary summary = coinSummary();
  summary.origin = "https://<b>bold</b>.example";
  PartnerSigningSheet* sheet = open(summary);
  ASSERT_NE(sheet, nullptr);
  // Shown as written: read as rich text it would show "bold" alone.
  EXPECT_EQ(sheet->values()[0]->text(), "https://<b>bold</b>.example");
  sheet->declineButton()->click();
  ASSERT_TRUE(waitUntil([&] { return ended_; }));
}

// A value of no blanks (a 20-byte contract, an amount of eighty digits,
// grouped by thousands) is wrapped inside the sheet's width, every line of
// it shown, in both looks; and it sits on the sheet's own surface in the
// look's text colour, as a label would.
TEST_F(PartnerSigningSheetTest, LongValuesShowWholeWithinTheSheetInBothLooks) {
  testing::useEnglish();  // the captions and buttons a person reads, not their keys
  wallet::SigningSummary summary;
  summary.origin = "https://shop.example:443";
  summary.contract = "0x000000000000000000000000000000000000c0de";
  summary.items = {{"0x0000000000000b0b0001", BigInt(std::string(80, '9')), "TRANSFER", {}}};
  summary.fee = BigInt("4900000000000000");
  // 80 nines in units of 18 decimals: 62 integer digits in groups of three.
  QString amount = QStringLiteral("99");
  for (int i = 0; i < 20; ++i) amount += QStringLiteral(",999");
  amount += QStringLiteral(".999999999999999999");
  inBothLooks(summary, [&](PartnerSigningSheet* sheet) {
    ASSERT_EQ(sheet->values().size(), 6u);
    EXPECT_EQ(sheet->values()[1]->text(), "0x000000000000000000000000000000000000c0de");
    EXPECT_EQ(sheet->values()[3]->text(), amount);
    auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
    ASSERT_NE(frame, nullptr);
    const QRect panel = frame->panel()->rect();
    for (frame::SelectableText* value : sheet->values()) {
      SCOPED_TRACE(value->text().toStdString());
      const QRect shown(value->mapTo(frame->panel(), QPoint(0, 0)), value->size());
      EXPECT_TRUE(panel.contains(shown)) << "runs past the sheet's edge";
      EXPECT_LE(value->document()->idealWidth(), value->viewport()->width() + 1)
          << "cut at the right";
      EXPECT_LE(value->document()->size().height(), value->viewport()->height() + 1)
          << "a line cut at the bottom";
    }
    // The count's line, "1": blank beyond its digit, the sheet's surface
    // shows through, and the digit reads on it.
    const QRgb surface = frame->panel()->palette().color(QPalette::Window).rgb();
    frame::SelectableText* count = sheet->values().back();
    const QImage image =
        navigator_.grab(QRect(count->mapTo(&navigator_, QPoint(0, 0)), count->size())).toImage();
    EXPECT_EQ(image.pixel(image.width() - 2, image.height() / 2), surface);
    EXPECT_GE(apptest::strongestContrast(image, image.rect(), surface), 4.5)
        << "the value stands out from the sheet";
  });
}

// Decline and Sign side by side: once drawn alike in the look's primary,
// the one that turns the request down is told from the one that signs, and
// its label reads on it, in both looks.
TEST_F(PartnerSigningSheetTest, DeclineIsToldFromSignInBothLooks) {
  wallet::SigningSummary summary;
  summary.origin = "https://shop.example:443";
  summary.items = {{"0x0000000000000b0b0001", BigInt("1500000000000000000"), {}, {}}};
  summary.fee = BigInt("4900000000000000");
  inBothLooks(summary, [](PartnerSigningSheet* sheet) {
    // Each button's fill, beside its label and inside its focus ring.
    const auto fillOf = [](QPushButton* button, QImage& image) {
      image = button->grab().toImage();
      return image.pixel(6, image.height() / 2);
    };
    QImage declined;
    QImage signing;
    const QRgb decline = fillOf(sheet->declineButton(), declined);
    const QRgb sign = fillOf(sheet->approveButton(), signing);
    EXPECT_GE(apptest::contrastRatio(decline, sign), 2.0)
        << std::hex << decline << " beside " << sign;
    EXPECT_GE(apptest::strongestContrast(declined, declined.rect(), decline), 4.5)
        << "Decline's label";
    EXPECT_GE(apptest::strongestContrast(signing, signing.rect(), sign), 4.5) << "Sign's label";
  });
}

// A text parameter holds any byte: a line break in it shows as "\n" on the
// call's one line, and fakes no line of its own; a quote or a backslash in it
// cannot end its quotes early, so it reads as one text.
TEST_F(PartnerSigningSheetTest, ALineBreakOrAQuoteInATextParameterShowsWrittenOut) {
  const auto text = [](std::string_view letters) {
    return chain::Bytes(letters.begin(), letters.end());
  };
  // CREATE of a token: name, symbol, supply, owner.
  const chain::Bytes body = chain::encodeRlp(
      {chain::Bytes{0x14}, chain::Bytes{0x00},
       chain::RlpItem::List{text("x\\\" 7\nRecipient 0x0000000000000e5e0002"), text("TK"),
                            chain::Bytes{5}, chain::hex::decode("0000000000000b0b0001")}});
  const auto tx = wallet::DelegatedTransactions::tokenCall("0x0000000000000a11ce01", {},
                                                           "0x000000000000000c0de2", body);
  wallet::SigningSummary summary;
  summary.origin = "https://shop.example:443";
  summary.contract = tx.to;
  summary.items = {wallet::DelegatedTransactions::describe(tx)};
  PartnerSigningSheet* sheet = open(summary);
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->values().size(), 5u);
  frame::SelectableText* call = sheet->values()[2];
  EXPECT_EQ(call->text(),
            R"(CREATE "x\\\" 7\nRecipient 0x0000000000000e5e0002" "TK" 5 0x0000000000000b0b0001)");
  EXPECT_EQ(call->document()->blockCount(), 1) << "the line break broke the line";
  sheet->declineButton()->click();
  ASSERT_TRUE(waitUntil([&] { return ended_; }));
}

// A bill of thousands of orders (a link of some 100 KB) opens, shows every
// order and closes in a moment: as a row of widgets each, every order made
// each later layout and paint pass longer, and 2000 took about 26 s of
// processor time. Its orders can still be read and copied.
TEST_F(PartnerSigningSheetTest, ALongBillOpensAtOnceAndListsEveryOrder) {
  testing::useEnglish();
  constexpr int kOrders = 2000;
  wallet::SigningSummary summary;
  summary.origin = "https://shop.example:443";
  for (int i = 0; i < kOrders; ++i) {
    summary.items.push_back(
        {QStringLiteral("0x0000000000000b0b%1").arg(i, 4, 10, QLatin1Char('0')).toStdString(),
         BigInt(std::to_string(i + 1) + "000000000000000000"),
         "",
         {}});
  }
  summary.fee = BigInt("9800000000000000");
  const auto before = apptest::processorTime();
  PartnerSigningSheet* sheet = open(summary, false);
  ASSERT_NE(sheet, nullptr);
  apptest::settleEvents();  // laid out and painted
  const auto opened = apptest::processorTime() - before;
  EXPECT_LT(opened.count(), 3000 * apptest::kSlowBuild) << "ms to open " << kOrders << " orders";

  // The lines around the orders stay rows of their own; the orders, each
  // recipient and amount, are all listed.
  ASSERT_EQ(sheet->values().size(), 4u);
  EXPECT_EQ(sheet->values()[0]->text(), "https://shop.example:443");
  EXPECT_EQ(sheet->values()[3]->text(), QString::number(kOrders));
  SigningLinesView* orders = sheet->orders();
  ASSERT_NE(orders, nullptr);
  ASSERT_EQ(orders->model()->rowCount(), 2 * kOrders);
  EXPECT_TRUE(orders->isVisible());
  // Every value starts in one column, the listed ones as the others.
  const int valuesStart = sheet->values()[0]->mapTo(sheet, QPoint()).x();
  EXPECT_EQ(sheet->values()[3]->mapTo(sheet, QPoint()).x(), valuesStart);
  EXPECT_EQ(orders->viewport()->mapTo(sheet, QPoint()).x() + orders->captionWidth() + 8,
            valuesStart);
  // Every order can be read from the keyboard alone: Tab comes to the list,
  // End scrolls to the last order.
  ASSERT_TRUE(waitUntil([&] { return apptest::takesInput(sheet); }));
  for (int i = 0; i < 12 && !orders->hasFocus(); ++i) {
    QWidget* at = QApplication::focusWidget();
    QTest::keyClick(at ? at : sheet, Qt::Key_Tab);
  }
  ASSERT_TRUE(orders->hasFocus()) << "Tab never reached the orders";
  const QModelIndex last = orders->model()->index(2 * kOrders - 1, 0);
  QTest::keyClick(orders, Qt::Key_End);
  ASSERT_TRUE(orders->viewport()->rect().intersects(orders->visualRect(last)));
  // Clicked, it is copied whole with Ctrl+C.
  QTest::mouseClick(orders->viewport(), Qt::LeftButton, {}, orders->visualRect(last).center());
  QTest::keyClick(orders, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), "2,000 ZOR");
  const QModelIndex recipient = orders->model()->index(2 * kOrders - 2, 0);
  EXPECT_EQ(recipient.data().toString(), "0x0000000000000b0b1999");

  const auto closing = apptest::processorTime();
  QTest::mouseClick(sheet->declineButton(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] { return ended_; }));
  apptest::settleEvents();
  EXPECT_LT((apptest::processorTime() - closing).count(), 2000 * apptest::kSlowBuild)
      << "ms to close";
  EXPECT_FALSE(approved_);
}

// The ports as a flow on a worker uses them: each question opens on the GUI
// thread while the worker waits.
TEST_F(PartnerSigningSheetTest, PortsAskOnTheGuiThreadForAWorker) {
  QObject context;
  QString asker;
  GuiPartnerPrompts prompts(
      &context,
      [&asker](QString origin) -> QCoro::Task<std::optional<keystore::Keystore>> {
        asker = origin;
        co_return std::nullopt;
      },
      []() -> QCoro::Task<std::optional<SecretBuffer>> { co_return SecretBuffer("pässword"); },
      &navigator_);
  std::optional<SecretBuffer> password;
  std::optional<bool> approved;
  std::optional<keystore::Keystore> chosen = keystore::Keystore();
  std::atomic<bool> done{false};
  std::thread worker([&] {
    chosen = prompts.chooseKeystore("https://shop.example:443");
    password = prompts.askPassword();
    approved = prompts.confirmSigning(coinSummary());
    done = true;
  });
  frame::SheetFrame* frame = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
    return frame != nullptr;
  }));
  auto* sheet = qobject_cast<PartnerSigningSheet*>(frame->content());
  ASSERT_NE(sheet, nullptr);
  EXPECT_FALSE(done.load()) << "the worker waits for the answer";
  sheet->approveButton()->click();
  ASSERT_TRUE(waitUntil([&] { return done.load(); }));
  worker.join();
  ASSERT_TRUE(password.has_value());
  EXPECT_EQ(password->view(), "p\xc3\xa4ssword");
  EXPECT_EQ(approved, true);
  EXPECT_EQ(asker, QStringLiteral("https://shop.example:443"));
  EXPECT_FALSE(chosen.has_value());
}

// The window went while the flow's worker was between two questions (a
// node being asked): the next question ends the flow, as one asked while
// the window went does.
TEST_F(PartnerSigningSheetTest, AContextGoneBetweenQuestionsEndsTheFlow) {
  auto* context = new QObject;
  GuiPartnerPrompts prompts(
      context,
      [](QString) -> QCoro::Task<std::optional<keystore::Keystore>> { co_return std::nullopt; },
      []() -> QCoro::Task<std::optional<SecretBuffer>> { co_return SecretBuffer("pw"); },
      &navigator_);
  delete context;
  bool gone = false;
  std::thread worker([&] {
    try {
      (void)prompts.askPassword();
    } catch (const bridge::GuiGoneError&) {
      gone = true;
    }
  });
  worker.join();
  EXPECT_TRUE(gone);
}

TEST_F(PartnerSigningSheetTest, TheOverlayTakesDownOnlyItsOwnProgress) {
  QObject context;
  FeedbackPartnerOverlay overlay(&context);
  std::thread([&] { overlay.showWaiting(); }).join();
  ASSERT_TRUE(waitUntil([] { return frame::Feedback::instance().isProgress(); }));
  EXPECT_EQ(frame::Feedback::instance().current()->text,
            frame::tr_("external_interface_generic_waiting"));
  EXPECT_TRUE(frame::Feedback::instance().current()->mask);
  std::thread([&] { overlay.dismiss(); }).join();
  ASSERT_TRUE(waitUntil([] { return !frame::Feedback::instance().isShow(); }));

  // An error that replaced the overlay stays when the flow dismisses.
  std::thread([&] { overlay.showWaiting(); }).join();
  ASSERT_TRUE(waitUntil([] { return frame::Feedback::instance().isProgress(); }));
  frame::Feedback::instance().showError(QStringLiteral("failed"), std::chrono::minutes(5));
  std::thread([&] { overlay.dismiss(); }).join();
  apptest::spin(std::chrono::milliseconds(30));
  ASSERT_TRUE(frame::Feedback::instance().isShow());
  EXPECT_EQ(frame::Feedback::instance().current()->text, QStringLiteral("failed"));
  frame::Feedback::instance().dismiss();
}

}  // namespace
}  // namespace zw::sheets
