/*
 * Drives the sheet that shows one transaction record, from its rows to its keyboard handling. The
 * fixture stores a token coin and builds a record whose input is a transfer of that token; the
 * sheet shows its rows at once and completes the decoded input when the coin has been looked up in
 * the background. Tests that read the decoded text therefore wait for it first. Values come from
 * the chain, so several tests check that hostile or huge text is shown as it is and without delay.
 * Tests that change the theme put the light one back.
 */
#include "sheets/history_detail_bottom_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <functional>

#include "bridge/tasks.h"
#include "database/db_config.h"
#include "frame/defines/app_colors.h"
#include "frame/widget/theme.h"
#include "sheets/label_description_box.h"
#include "sheets/label_description_with_button_box.h"
#include "sheets/label_long_description_box.h"
#include "sheets/rich_text_view.h"
#include "sheets/row_text.h"
#include "sheets/sheet_test_support.h"
#include "support/app_test_support.h"
#include "support/focus_mark.h"
#include "support/tool_tip.h"

namespace zw::sheets {
namespace {

using testing::kContract;
using testing::kTransfer;

using nlohmann::ordered_json;
using testing::coinOf;

// Longer than two lines of a row: an explorer's extra data.
const std::string kLongExtra = "0x" + std::string(300, 'e');

// Holds the window the sheets are opened in and the database with the token. Tests may delete
// their sheet early; otherwise it goes with frame_, its parent.
class HistoryDetailBottomWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useEnglish();
    servicesDb_ = testing::freshServicesDb();
    // The token's name comes from outside and holds mark-up and HTML.
    testing::storeCoin(*servicesDb_, {{"currencyId", "000000000123"},
                                      {"name", "<b>Bold</b> *Token*"},
                                      {"dapp_symbol", "TTK"},
                                      {"contract", kContract}});
    frame_.resize(420, 900);
    // The frame has to be visible, since a child of a hidden window is not shown and cannot take
    // the keyboard focus.
    frame_.show();
  }
  // The coin lookup may still be running when a test ends. TearDown comes before the members are
  // destroyed, so the database and the sheet outlast that work.
  void TearDown() override { bridge::Tasks::waitForIdle(); }

  // Opens a sheet on a transfer of the stored token. The record's own value is "0" and its
  // recipient is the token's contract, so the amount and the real recipient can only come from
  // decoding the input. The extra data can be replaced to test long values.
  HistoryDetailBottomWidget* openSheet(const std::string& extraData = kLongExtra) {
    const ordered_json body = {{"blockNumber", "1024"},
                               {"from", "0x0001000000000001a2b3"},
                               {"to", "0x" + std::string(kContract)},
                               {"value", "0"},
                               {"input", kTransfer},
                               {"type", "ZTK"},
                               {"nonce", "1"},
                               {"extraData", extraData}};
    auto* controller = new HistoryDetailController(
        coinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}}),
        coinOf({{"currencyId", "000000000001"}, {"dapp_symbol", "ZOR"}}), keystore::Keystore{},
        testing::historyOf({{"txId", "0xab"},
                            {"status", 1},
                            {"address", "0001000000000001a2b3"},
                            {"recipient", kContract},
                            {"body", body}}));
    auto* sheet = new HistoryDetailBottomWidget(controller, &frame_);
    sheet->show();
    // No layout manages the sheet inside the frame, so its size is set by hand, with the height it
    // asks for.
    sheet->setGeometry(10, 10, 400, sheet->sizeHint().height());
    return sheet;
  }

  // The decoded input is the last row. An empty string is returned if that row is of another kind,
  // which lets waitUntil poll this safely.
  static QString decodedText(const HistoryDetailBottomWidget& sheet) {
    auto* longRow = dynamic_cast<LabelLongDescriptionBox*>(sheet.rowBoxes().back());
    return longRow != nullptr ? longRow->view()->toPlainText() : QString();
  }

  std::shared_ptr<db::ServicesDb> servicesDb_;
  // Declared after the database pointer, so the frame and the sheets in it are destroyed first.
  QWidget frame_;
};

TEST_F(HistoryDetailBottomWidgetTest, ShowsEveryRowAndTheDecodedTransferOnceTheCoinIsKnown) {
  auto* sheet = openSheet();
  // The rows are addressed by position from here on, up to index 14, so a different number must
  // stop the test.
  ASSERT_EQ(sheet->rowBoxes().size(), 15u);
  const std::pair<size_t, const char*> labels[] = {
      {0, "Block"}, {1, "Transaction hash"}, {6, "Token contract"}, {14, "Decoded input"}};
  for (const auto& [index, label] : labels) {
    EXPECT_EQ(sheet->rowBoxes()[index]->labelText()->text(), QString::fromLatin1(label));
  }
  auto* status = dynamic_cast<LabelDescriptionBox*>(sheet->rowBoxes()[3]);
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->valueText()->text(), QStringLiteral("Success"));
  ASSERT_NE(dynamic_cast<LabelDescriptionWithButtonBox*>(sheet->rowBoxes()[5]), nullptr);

  // The Service ID line depends on the stored coin, so its arrival tells that the lookup has
  // finished and the text is complete.
  ASSERT_TRUE(apptest::waitUntil([&] { return decodedText(*sheet).contains(u"Service ID"); }));
  const QString decoded = decodedText(*sheet);
  EXPECT_TRUE(decoded.contains(u"Method : TRANSFER (0x1)")) << decoded.toStdString();
  EXPECT_TRUE(decoded.contains(u"To : 0x0001000000000009ffff")) << decoded.toStdString();
  // The amount is decoded from the input and its unit is the dapp_symbol of the coin stored in
  // SetUp, not the ZOR of the record's own coin.
  EXPECT_TRUE(decoded.contains(u"Value : 1.5 TTK")) << decoded.toStdString();
}

TEST_F(HistoryDetailBottomWidgetTest, NamesFromTheChainAreShownAsPlainText) {
  auto* sheet = openSheet();
  ASSERT_TRUE(apptest::waitUntil([&] { return decodedText(*sheet).contains(u"Service ID"); }));
  // No null check is needed: the wait above succeeds only when the last row is of this type.
  auto* longRow = dynamic_cast<LabelLongDescriptionBox*>(sheet->rowBoxes().back());
  const QString name = QStringLiteral("<b>Bold</b> *Token*");
  ASSERT_TRUE(decodedText(*sheet).contains(QStringLiteral("Name : ") + name));
  // Every character of the name is there, none of it bold.
  QTextDocument* document = longRow->view()->document();
  const int at = document->toPlainText().indexOf(name);
  QTextCursor cursor(document);
  // A cursor reports the format of the character before it, so positions at + 1 to at + size cover
  // exactly the characters of the name.
  for (int i = 1; i <= name.size(); ++i) {
    cursor.setPosition(at + i);
    EXPECT_LT(cursor.charFormat().fontWeight(), 700) << i;
  }
  // The counterpart to the loop: position + 1 reads the N of the label. Without it the test would
  // also pass if nothing in the view were bold.
  cursor.setPosition(document->toPlainText().indexOf(u"Name") + 1);
  EXPECT_EQ(cursor.charFormat().fontWeight(), 700);  // the line's own label is
}

TEST_F(HistoryDetailBottomWidgetTest, ALongValueIsElidedUntilItsRowIsSelected) {
  auto* sheet = openSheet();
  auto* extra = dynamic_cast<LabelDescriptionBox*>(sheet->rowBoxes()[13]);
  ASSERT_NE(extra, nullptr);
  // The full value stays available from text() while the drawn text is shortened.
  EXPECT_EQ(extra->valueText()->text(), QString::fromStdString(kLongExtra));
  EXPECT_TRUE(extra->valueText()->elided());
  // Measured before the click, as the reference for how far the row grows.
  const int collapsed = extra->valueText()->height();
  QTest::mouseClick(extra, Qt::LeftButton);
  EXPECT_TRUE(extra->selected());
  // Polled, because the new height need not be in place when the click returns.
  ASSERT_TRUE(apptest::waitUntil([&] { return extra->valueText()->height() > collapsed * 2; }));
  // The keyboard toggles the same state as the mouse, so this closes the row that the click
  // opened.
  QTest::keyClick(extra, Qt::Key_Space);
  EXPECT_FALSE(extra->selected());
}

// A contract's bytecode in a record is tens of thousands of digits: the
// sheet still opens and draws at once, its row showing the beginning.
TEST_F(HistoryDetailBottomWidgetTest, AValueOfFiftyThousandDigitsOpensAtOnce) {
  const std::string bytecode = "0x60806040" + std::string(50000, 'f');
  // Processor time is compared, not time on the clock, so waiting for other programs does not
  // count. The limit is multiplied by kSlowBuild to leave room for slower builds.
  const auto before = apptest::processorTime();
  auto* sheet = openSheet(bytecode);
  // Drawing into a picture forces layout and painting now; otherwise they would wait for the event
  // loop and escape the measurement.
  sheet->grab();
  EXPECT_LT((apptest::processorTime() - before).count(), 3000 * apptest::kSlowBuild)
      << "opening and drawing the sheet took too long";
  auto* extra = dynamic_cast<LabelDescriptionBox*>(sheet->rowBoxes()[13]);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->valueText()->text(), QString::fromStdString(bytecode));
  EXPECT_TRUE(extra->valueText()->elided());
}

// The decoded view of an Ether record shows its input whole: a contract's
// bytecode still lays out at once, however often the sheet's layout asks
// for its height.
TEST_F(HistoryDetailBottomWidgetTest, ADecodedInputOfFiftyThousandDigitsLaysOutAtOnce) {
  RichText text;
  // The label is given as mark-up and the digits as plain text, so the two stars disappear from
  // the text counted at the end.
  text.markup("*Input* : ").plain("0x60806040" + std::string(50000, 'f'));
  RichTextView view(&frame_);
  const auto before = apptest::processorTime();
  view.setRichText(text, 14, Qt::black);
  view.setGeometry(0, 0, 380, view.heightForWidth(380));
  view.show();
  // Stands for a layout asking again and again. If each call laid out all the digits anew, the
  // time limit would be at risk.
  for (int i = 0; i < 100; ++i) view.heightForWidth(380);
  view.grab();
  EXPECT_LT((apptest::processorTime() - before).count(), 5000 * apptest::kSlowBuild)
      << "laying the input out took too long";
  // 8 characters of "Input : ", 10 of "0x60806040" and the 50,000 digits: nothing was shortened.
  EXPECT_EQ(view.toPlainText().size(), 8 + 10 + 50000);
}

// Values from outside show in their row's tooltip as the characters they
// are, never read as HTML.
TEST_F(HistoryDetailBottomWidgetTest, AValuesTooltipIsItsTextNotMarkUp) {
  // Qt shows a tooltip as rich text when it looks like HTML, so each sample contains tags that
  // would vanish from the text if they were interpreted.
  for (const QString& text : {QStringLiteral("<b>1024</b>"), QStringLiteral("<img src=':/x'>"),
                              QStringLiteral("0x<span style='font-size:40px'>ab</span>")}) {
    SCOPED_TRACE(text.toStdString());
    RowText row(RowText::Mode::Wrap, 14);
    row.setText(text);
    EXPECT_EQ(apptest::shownToolTip(&row), text);
  }
}

// Clicked, or pressed from the keyboard with Space or Enter (which closed the
// sheet instead).
TEST_F(HistoryDetailBottomWidgetTest, TheCopyButtonCopiesAndAsksForItsToast) {
  auto* sheet = openSheet();
  QSignalSpy toast(sheet, &HistoryDetailBottomWidget::toastRequested);
  QSignalSpy closed(sheet, &HistoryDetailBottomWidget::closed);
  QApplication::setActiveWindow(&frame_);
  // Key presses and focus depend on the window being active, so going on without it would make the
  // results meaningless.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
  auto* from = dynamic_cast<LabelDescriptionWithButtonBox*>(sheet->rowBoxes()[5]);
  ASSERT_NE(from, nullptr);
  const struct {
    const char* what;
    std::function<void()> press;
  } presses[] = {
      {"a click", [&] { QTest::mouseClick(from->button(), Qt::LeftButton); }},
      {"Space", [&] { QTest::keyClick(from->button(), Qt::Key_Space); }},
      {"Enter", [&] { QTest::keyClick(from->button(), Qt::Key_Return); }},
  };
  for (const auto& [what, press] : presses) {
    SCOPED_TRACE(what);
    // Clipboard and spy are emptied in each round, so a press that does nothing cannot pass on
    // what the previous one left.
    QApplication::clipboard()->clear();
    toast.clear();
    // The two key presses need the button to hold the focus, as it would after reaching it with
    // Tab.
    from->button()->setFocus(Qt::TabFocusReason);
    press();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0x0001000000000001a2b3"));
    ASSERT_EQ(toast.count(), 1);
    EXPECT_EQ(toast[0][0].toString(), QStringLiteral("Copied to the clipboard."));
  }
  // Enter elsewhere on the sheet closes it, so the button must keep that key to itself.
  EXPECT_EQ(closed.count(), 0);
}

TEST_F(HistoryDetailBottomWidgetTest, CloseIconAndEscGiveNoResultTheButtonAndEnterOnClose) {
  auto* sheet = openSheet();
  // The sheet only reports that it wants to close and stays usable, which is why four ways of
  // closing can be tried on the same one.
  QSignalSpy closed(sheet, &HistoryDetailBottomWidget::closed);
  QTest::mouseClick(sheet->closeIcon(), Qt::LeftButton);
  QTest::keyClick(sheet, Qt::Key_Escape);
  QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
  QTest::keyClick(sheet, Qt::Key_Return);
  ASSERT_EQ(closed.count(), 4);
  // In the order of the actions above: the icon and Esc carry no result, the button and Enter
  // carry "onClose".
  const std::optional<QString> expected[] = {std::nullopt, std::nullopt, QString("onClose"),
                                             QString("onClose")};
  for (int i = 0; i < 4; ++i) {
    // A variant holding some other type would also be read as an empty optional, so it is the last
    // two entries that prove the signal's type.
    EXPECT_EQ(closed[i][0].value<std::optional<QString>>(), expected[i]) << i;
  }
}

// A person with the keyboard: Tab goes from the close mark through the rows
// as they read (each row, then its button) to "Close" and round again, every
// stop showing that it holds the keyboard, in both looks. The list around
// the rows and the decoded text were stops with no mark, the rows came after
// "Close", and a row's and a button's mark was a tint too faint to see.
TEST_F(HistoryDetailBottomWidgetTest, TabWalksTheSheetAsItReadsAndMarksEveryStop) {
  for (const frame::Brightness look : {frame::Brightness::Light, frame::Brightness::Dark}) {
    SCOPED_TRACE(look == frame::Brightness::Light ? "light" : "dark");
    // Applied before the sheet is opened, so the sheet is built in the look under test.
    frame::Theme::apply(look);
    auto* sheet = openSheet();
    QApplication::setActiveWindow(&frame_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame_));
    ASSERT_TRUE(apptest::waitUntil([&] { return sheet->rowBoxes().size() >= 4; }));

    // The expected order is made from the sheet's own rows, so it stays right when rows are added.
    // A row with a button counts as two stops, the row first.
    std::vector<QWidget*> expected = {sheet->closeIcon()};
    for (DetailRowBox* row : sheet->rowBoxes()) {
      expected.push_back(row);
      if (auto* withButton = dynamic_cast<LabelDescriptionWithButtonBox*>(row)) {
        expected.push_back(withButton->button());
      }
    }
    expected.push_back(sheet->closeButton());

    // The round starts and ends at the close icon, so the walk also proves that Tab wraps from
    // "Close" to the beginning.
    sheet->closeIcon()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(apptest::tabRound(frame_, sheet->closeIcon()), expected);
    // Removed before the next look, as a second sheet in the same frame would add its own stops to
    // the round.
    delete sheet;
  }
  frame::Theme::apply(frame::Brightness::Light);
}

TEST_F(HistoryDetailBottomWidgetTest, TheCardTakesTheThemesShade) {
  using frame::AppColors;
  // The window colour of the surroundings decides the shade: a light window gives the card shade
  // 50, a dark one shade 900 of the same colour.
  const std::pair<QColor, QRgb> cases[] = {
      {QColor(0xF5, 0xF5, 0xF5), AppColors::themeColorDark().shade(50)},
      {QColor(0x12, 0x12, 0x12), AppColors::themeColorDark().shade(900)},
  };
  for (const auto& [window, card] : cases) {
    QPalette palette = frame_.palette();
    palette.setColor(QPalette::Window, window);
    // Set on the frame before the sheet is opened, since the sheet takes its look from there.
    frame_.setPalette(palette);
    auto* sheet = openSheet();
    EXPECT_EQ(sheet->palette().color(QPalette::Window).rgba(), card);
    const QImage shot = sheet->grab().toImage();
    // Reads a drawn pixel near the middle of the bottom edge, because a correct palette alone does
    // not show that the card is painted with it.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() - 2).rgba(), card);
    // Runs only when the variable is set and checks nothing. The shade in the file name keeps the
    // two cases from overwriting each other.
    if (const char* dir = std::getenv("ZW_SCREENSHOT_DIR")) {
      // Pictures for a person to look at: the top and the end of the rows.
      const QString name =
          QString::fromUtf8(dir) + QStringLiteral("/history_detail_") + QString::number(card, 16);
      apptest::waitUntil([&] { return decodedText(*sheet).contains(u"Service ID"); });
      apptest::spin(std::chrono::milliseconds(50));
      sheet->grab().save(name + QStringLiteral("_top.png"));
      // Scrolled to the end, as the decoded input is the last row and may lie below the visible
      // part.
      sheet->body()->verticalScrollBar()->setValue(sheet->body()->verticalScrollBar()->maximum());
      apptest::spin(std::chrono::milliseconds(50));
      sheet->grab().save(name + QStringLiteral("_end.png"));
    }
    delete sheet;
  }
  frame::Theme::apply(frame::Brightness::Light);
}

}  // namespace
}  // namespace zw::sheets
