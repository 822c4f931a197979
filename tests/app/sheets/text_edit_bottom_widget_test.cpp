/*
 * Drives the text editing sheet with simulated keys, clicks and pastes, and checks what its task
 * gives back. The fixture shows a navigator with a single home route; editText puts the sheet on
 * top of it, and frame() and sheet() find it there. Each test holds the task while it works the
 * sheet, closes the sheet by Return, the save button or the close button, and only then awaits the
 * result.
 */
#include "sheets/text_edit_bottom_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTest>

#include "sheets/sheet_test_support.h"
#include "sheets/sheets.h"
#include "support/app_test_support.h"
#include "frame/widget/sheet_host.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;

class TextEditSheetTest : public ::testing::Test {
 protected:
  // The navigator is shown and put on its home route before a test body runs, so that a sheet has
  // a visible window to open over.
  TextEditSheetTest() : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    testing::useEnglish();
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.reset("/");
  }
  // A failed ASSERT leaves the test body early, perhaps with a sheet still open; going home here
  // happens while navigator_ is still alive.
  ~TextEditSheetTest() override { navigator_.reset("/"); }

  // Null when the current widget is no sheet, which is how the first test tells whether the sheet
  // is still open.
  frame::SheetFrame* frame() {
    return qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  }
  // Needs an open sheet: the result of frame() is used without a null check.
  TextEditBottomWidget* sheet() { return qobject_cast<TextEditBottomWidget*>(frame()->content()); }

  frame::Navigator navigator_;
};

TEST_F(TextEditSheetTest, AnEmptyFieldCannotBeSavedAndTheTextComesBackAsTyped) {
  // The sheet is already open when editText returns. Awaiting the task here would wait for an
  // answer that only the steps below give.
  auto task = editText(std::nullopt, &navigator_);
  ASSERT_TRUE(frame() != nullptr);
  QLineEdit* edit = sheet()->field()->lineEdit();
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(sheet()->saveButton()->isEnabled());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(frame() != nullptr) << "enter on an empty field does nothing";
  QTest::keyClicks(edit, "   ");
  EXPECT_TRUE(sheet()->saveButton()->isEnabled()) << "blanks count as text";
  // Three blanks and seventeen letters and spaces make twenty keystrokes. The first sixteen stay,
  // so "name of seventeen" is cut after its thirteenth character, and the leading blanks are not
  // trimmed from the result.
  QTest::keyClicks(edit, "name of seventeen");
  EXPECT_EQ(edit->text().size(), TextEditController::kMaxLength);
  EXPECT_EQ(edit->text(), QStringLiteral("   name of seven"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(apptest::await(std::move(task)), QStringLiteral("   name of seven"));
}

TEST_F(TextEditSheetTest, SavingUnchangedGivesTheInitialTextAndClosingGivesNothing) {
  auto saved = editText(QStringLiteral("Recent 1"), &navigator_);
  EXPECT_EQ(sheet()->field()->lineEdit()->text(), QStringLiteral("Recent 1"));
  EXPECT_EQ(sheet()->field()->lineEdit()->placeholderText(), QStringLiteral("Recent 1"));
  EXPECT_FALSE(sheet()->field()->isObscured());
  QTest::mouseClick(sheet()->saveButton(), Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(saved)), QStringLiteral("Recent 1"));

  auto closed = editText(QStringLiteral("Recent 1"), &navigator_);
  // Takes the first QToolButton found under the frame as the close button. Closing gives nullopt,
  // which keeps it apart from saving the unchanged text.
  auto* close = frame()->findChild<QToolButton*>();
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(closed)), std::nullopt);
}

// A name longer than the limit (an entry stored before, or a translated
// default name) shows whole and saves whole; the limit holds only typing.
TEST_F(TextEditSheetTest, ALongInitialNameShowsWholeAndOnlyTypingIsHeldToTheLimit) {
  const QString initial = QStringLiteral("Savings for the holiday");  // 23 characters
  auto kept = editText(initial, &navigator_);
  QLineEdit* edit = sheet()->field()->lineEdit();
  EXPECT_EQ(edit->text(), initial);
  QTest::mouseClick(sheet()->saveButton(), Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(kept)), initial) << "saved unchanged, whole";

  auto edited = editText(initial, &navigator_);
  // The second call opened a new sheet with a field of its own, so the pointer from the first one
  // must not be used any more.
  edit = sheet()->field()->lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton);
  // End puts the caret behind the last letter with nothing selected; over a selection the "s"
  // would replace text instead of adding to it.
  QTest::keyClick(edit, Qt::Key_End);
  QTest::keyClicks(edit, "s");
  EXPECT_EQ(edit->text(), initial) << "nothing is added while over the limit";
  // Eight deletions take the 23 characters to 15, which leaves room for just one of the five in "
  // trip": the blank.
  for (int i = 0; i < 8; ++i) QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QStringLiteral("Savings for the")) << "shortening is free";
  QTest::keyClicks(edit, " trip");
  EXPECT_EQ(edit->text(), QStringLiteral("Savings for the ")) << "typing stops at sixteen";
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(apptest::await(std::move(edited)), QStringLiteral("Savings for the "));
}

// Characters as a person counts them: Korean syllables one each, and an
// emoji of two UTF-16 units one (both pasted: the test keyboard has no
// Korean keys).
TEST_F(TextEditSheetTest, TheLimitCountsCharactersAsAPersonReadsThem) {
  auto task = editText(std::nullopt, &navigator_);
  QLineEdit* edit = sheet()->field()->lineEdit();
  QTest::mouseClick(edit, Qt::LeftButton);
  // Fifteen syllables of one UTF-16 unit each. With the emoji the text has 17 units but 16
  // characters, so a limit on QString::size() would refuse it.
  const QString fifteen = QStringLiteral("가나다라마바사아자차카타파하거");
  QApplication::clipboard()->setText(fifteen);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(edit->text(), fifteen);
  QApplication::clipboard()->setText(QStringLiteral("👍"));
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), fifteen + QStringLiteral("👍")) << "the sixteenth character";
  QTest::keyClicks(edit, "x");
  // The clipboard still holds the emoji, so the full field is tried with a paste as well as with a
  // key.
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->text(), fifteen + QStringLiteral("👍")) << "nothing past it";
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(apptest::await(std::move(task)), fifteen + QStringLiteral("👍"));
}

}  // namespace
}  // namespace zw::sheets
