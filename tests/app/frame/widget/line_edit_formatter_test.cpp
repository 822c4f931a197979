#include "frame/widget/line_edit_formatter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace zw::frame {
namespace {

// A rule that takes at most four characters, as the text edit sheet holds a
// name to its limit: an edit past it is refused whole, never cut.
TextEditingValue atMostFour(const TextEditingValue& before, const TextEditingValue& after) {
  return after.text.size() <= 4 ? after : before;
}

TEST(LineEditFormatterTest, ARefusedEditLeavesTheFieldAndItsCaretAsTheyWere) {
  QLineEdit edit;
  new LineEditFormatter(&edit, atMostFour);
  QTest::keyClicks(&edit, QStringLiteral("abcde"));
  EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
  EXPECT_EQ(edit.cursorPosition(), 4);
  edit.setCursorPosition(1);
  QTest::keyClicks(&edit, QStringLiteral("z"));
  EXPECT_EQ(edit.text(), QStringLiteral("abcd"));
  EXPECT_EQ(edit.cursorPosition(), 1) << "the caret stays where the refused key was typed";
  QTest::keyClick(&edit, Qt::Key_Backspace);
  QTest::keyClicks(&edit, QStringLiteral("z"));
  EXPECT_EQ(edit.text(), QStringLiteral("zbcd"));
}

TEST(LineEditFormatterTest, TextSetByTheProgramIsShownAsItIs) {
  QLineEdit edit;
  new LineEditFormatter(&edit, atMostFour);
  edit.setText(QStringLiteral("longer than four"));
  EXPECT_EQ(edit.text(), QStringLiteral("longer than four"));
}

}  // namespace
}  // namespace zw::frame
