#include "frame/widget/line_edit_formatter.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace zw::frame {
namespace {

TEST(LineEditFormatterTest, AnAmountFieldGroupsWhatIsTypedAndKeepsTheCaret) {
  QLineEdit edit;
  LineEditFormatter::attach(&edit, AmountInputFormatter(DecimalFormat{}));
  QTest::keyClicks(&edit, QStringLiteral("1234"));
  EXPECT_EQ(edit.text(), QStringLiteral("1,234"));
  EXPECT_EQ(edit.cursorPosition(), 5);
  QTest::keyClicks(&edit, QStringLiteral(".5x6"));
  EXPECT_EQ(edit.text(), QStringLiteral("1,234.56"));
  EXPECT_EQ(edit.cursorPosition(), 8);

  // Typing in the middle: the caret stays after the digit just typed.
  edit.setCursorPosition(1);
  QTest::keyClicks(&edit, QStringLiteral("9"));
  EXPECT_EQ(edit.text(), QStringLiteral("19,234.56"));
  EXPECT_EQ(edit.cursorPosition(), 2);

  // Deleting the first digit of 0.5 leaves 5.
  edit.setText(QStringLiteral("0.5"));
  edit.setCursorPosition(1);
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), QStringLiteral("5"));
}

TEST(LineEditFormatterTest, AnAddressFieldKeepsItsPrefixAndLength) {
  QLineEdit edit;
  edit.setText(QStringLiteral("0x"));
  LineEditFormatter::attach(
      &edit, FixedLengthInputFormatter(QStringLiteral("0x"), 20,
                                       QRegularExpression(QStringLiteral("[0-9a-fA-F]"))));
  edit.setCursorPosition(2);
  QTest::keyClicks(&edit, QStringLiteral("ABCDEFGH"));
  EXPECT_EQ(edit.text(), QStringLiteral("0xABCDEF"));
  QTest::keyClicks(&edit, QStringLiteral("0123456789abcdef"));
  EXPECT_EQ(edit.text(), QStringLiteral("0xABCDEF0123456789abcd"));
  EXPECT_EQ(edit.cursorPosition(), 22);
  edit.selectAll();
  QTest::keyClick(&edit, Qt::Key_Delete);
  EXPECT_EQ(edit.text(), QStringLiteral("0x"));
}

TEST(LineEditFormatterTest, TextSetByTheProgramIsShownAsItIs) {
  QLineEdit edit;
  LineEditFormatter::attach(&edit, AmountInputFormatter(DecimalFormat{}));
  edit.setText(QStringLiteral("1234"));
  EXPECT_EQ(edit.text(), QStringLiteral("1234"));
}

}  // namespace
}  // namespace zw::frame
