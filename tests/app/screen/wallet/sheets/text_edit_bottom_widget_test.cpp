/*
 * Drives the sheet for editing a short text through real key presses and clicks. editText() puts
 * the sheet on the Navigator and returns a task; the test works the field and buttons, then awaits
 * the task. Saving gives the text as it stands in the field, while closing gives no value, so a
 * caller can tell the two apart.
 */
#include "screen/wallet/sheets/text_edit_bottom_widget.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "screen/wallet/sheets/sheet_test_support.h"
#include "screen/wallet/sheets/sheets.h"
#include "support/app_test_support.h"
#include "widget/sheet_host.h"

namespace zw::sheets {
namespace {

using apptest::waitUntil;

class TextEditSheetTest : public ::testing::Test {
 protected:
  TextEditSheetTest() : navigator_(frame::RouteTable{{"/", [] { return new QLabel("home"); }}}) {
    testing::useEnglish();
    navigator_.resize(480, 720);
    navigator_.show();
    navigator_.reset("/");
  }
  // Leaves the home page in front, so that no sheet is open when the members are destroyed.
  ~TextEditSheetTest() override { navigator_.reset("/"); }

  frame::SheetFrame* frame() {
    return qobject_cast<frame::SheetFrame*>(navigator_.currentWidget());
  }
  // Needs an open sheet, since frame() is null without one and is not checked here.
  TextEditBottomWidget* sheet() { return qobject_cast<TextEditBottomWidget*>(frame()->content()); }

  frame::Navigator navigator_;
};

TEST_F(TextEditSheetTest, AnEmptyFieldCannotBeSavedAndTheTextComesBackAsTyped) {
  auto task = editText(std::nullopt, &navigator_);
  // The task runs up to its first wait as soon as it is made, so the sheet can be reached without
  // turning the event loop.
  ASSERT_TRUE(frame() != nullptr);
  QLineEdit* edit = sheet()->field()->lineEdit();
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_FALSE(sheet()->saveButton()->isEnabled());
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_TRUE(frame() != nullptr) << "enter on an empty field does nothing";
  QTest::keyClicks(edit, "   ");
  EXPECT_TRUE(sheet()->saveButton()->isEnabled()) << "blanks count as text";
  QTest::keyClicks(edit, "name of seventeen");
  // Three blanks and the 17 typed letters and blanks would make 20. The field stops at 16, which
  // cuts "seventeen" to "seven".
  EXPECT_EQ(edit->text().size(), TextEditController::kMaxLength);
  EXPECT_EQ(edit->text(), QStringLiteral("   name of seven"));
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(apptest::await(std::move(task)), QStringLiteral("   name of seven"));
}

TEST_F(TextEditSheetTest, SavingUnchangedGivesTheInitialTextAndClosingGivesNothing) {
  auto saved = editText(QStringLiteral("Recent 1"), &navigator_);
  EXPECT_EQ(sheet()->field()->lineEdit()->text(), QStringLiteral("Recent 1"));
  // The initial text is also the placeholder, so it can still be seen after the field is emptied.
  EXPECT_EQ(sheet()->field()->lineEdit()->placeholderText(), QStringLiteral("Recent 1"));
  EXPECT_FALSE(sheet()->field()->isObscured());
  QTest::mouseClick(sheet()->saveButton(), Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(saved)), QStringLiteral("Recent 1"));

  auto closed = editText(QStringLiteral("Recent 1"), &navigator_);
  // Takes the first tool button found in the frame, which here is the one that closes the sheet.
  auto* close = frame()->findChild<QToolButton*>();
  ASSERT_NE(close, nullptr);
  QTest::mouseClick(close, Qt::LeftButton);
  EXPECT_EQ(apptest::await(std::move(closed)), std::nullopt);
}

}  // namespace
}  // namespace zw::sheets
