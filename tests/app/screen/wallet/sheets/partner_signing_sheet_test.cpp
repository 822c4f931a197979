/*
 * Checks what a partner site's signing request shows the user and which answers count as consent.
 * One part calls signingLines() on hand-made summaries and compares the rows it returns, with no
 * window. The other shows the real sheet on a Navigator: open() starts the question through run(),
 * the test presses a button or key, and run() stores the answer in approved_ and then raises
 * ended_. The fixture shares these two flags with the coroutine, so a test waits for ended_ before
 * it reads approved_ or finishes.
 */
#include "screen/wallet/sheets/partner_signing_sheet.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <functional>

#include "defines/translations.h"
#include "support/app_test_support.h"
#include "widget/sheet_host.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;
using chain::BigInt;

// Two transfers of the chain's own coin. The contract stays unset, which is why the token row
// reads ZOR. Amounts are in the smallest unit with 18 decimals, so 1500000000000000000 shows as
// 1.5 and the fee 9800000000000000 as 0.0098.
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
      {frame::tr_("external_interface_confirm_amount"), "1.5"},
      {frame::tr_("external_interface_confirm_recipient"), "0x0000000000000b0b0002"},
      {frame::tr_("external_interface_confirm_amount"), "20"},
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
  // Origin, contract, recipient and amount of the transfer, then a single row for the other call:
  // five rows. The fee and the count make seven.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1].value, "0x000000000000000c0de2");
  // 7 smallest units: the digit lands in the 18th decimal place and must not be rounded away.
  EXPECT_EQ(lines[3].value, "0.000000000000000007");
  EXPECT_EQ(lines[4], (SigningLine{frame::tr_("external_interface_confirm_call"),
                                   "APPROVE 0x0000000000000b0b0003 true"}));
}

class PartnerSigningSheetTest : public ::testing::Test {
 protected:
  PartnerSigningSheetTest()
      : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.activateWindow();
    // EXPECT is used because the ASSERT macros return from the function, which a constructor does
    // not allow.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&navigator_));
    navigator_.reset("/");
  }
  ~PartnerSigningSheetTest() override {
    // Going home removes a sheet that is still open. The short spin afterwards lets pending events
    // run while the fixture's members still exist, since run() writes to them.
    navigator_.reset("/");
    apptest::spin(std::chrono::milliseconds(10));
  }
  PartnerSigningSheet* open(wallet::SigningSummary summary) {
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle, leaving its result in the two flags.
    run(PartnerSigningSheet::ask(std::move(summary), &navigator_));
    auto* frame = qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
    EXPECT_NE(frame, nullptr);
    EXPECT_TRUE(waitUntil([&] { return frame && frame->panel()->isVisible(); }));
    return frame ? qobject_cast<PartnerSigningSheet*>(frame->content()) : nullptr;
  }
  QCoro::Task<void> run(QCoro::Task<bool> asked) {
    approved_ = co_await asked;
    // Set last, so that approved_ is final once a test sees ended_.
    ended_ = true;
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
      {"enter", [](PartnerSigningSheet& s) { QTest::keyClick(&s, Qt::Key_Return); }, true},
      {"decline", [](PartnerSigningSheet& s) { s.declineButton()->click(); }, false},
      {"escape", [](PartnerSigningSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }, false},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ended_ = false;
    // Starts as the opposite of the expected answer, so a way that never delivers a result cannot
    // pass by chance.
    approved_ = !way.approved;
    PartnerSigningSheet* sheet = open(coinSummary());
    ASSERT_NE(sheet, nullptr);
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
  // A QLabel left at its automatic format would render the tags as bold text instead of showing
  // them.
  for (QLabel* label : sheet->valueLabels()) EXPECT_EQ(label->textFormat(), Qt::PlainText);
  EXPECT_EQ(sheet->valueLabels()[0]->text(), "https://<b>bold</b>.example");
  // Ends the question, so that no coroutine is left waiting when the fixture goes.
  sheet->declineButton()->click();
  ASSERT_TRUE(waitUntil([&] { return ended_; }));
}

}  // namespace
}  // namespace zw::sheets
