/*
 * Checks RichText both ways: newLine() opens a line, markup() and plain() append styled spans to
 * it, and toMarkup() and toPlainText() write the lines out again. The tests compare spans as well
 * as text, since two span lists can give the same plain text. Styles last no longer than their
 * line.
 */
#include "sheets/rich_text.h"

#include <gtest/gtest.h>

#include "sheets/sheet_test_support.h"

namespace zw::sheets {
namespace {

RichStyle style(bool bold, bool underline = false, bool italic = false, const char* color = "") {
  return RichStyle{bold, underline, italic, QString::fromLatin1(color)};
}

TEST(RichTextTest, TheProgramsMarkupSwitchesStylesAndComesBackTheSame) {
  struct Case {
    const char* markup;
    RichText::Line spans;
  };
  // A switch changes one style and leaves the others: in the second case the underscores split the
  // bold text into three spans, all bold, the middle one underlined too.
  const Case cases[] = {
      {"*Nonce* : 0x2a", {{"Nonce", style(true)}, {" : 0x2a", style(false)}}},
      {"*[_Transaction Information_]*",
       {{"[", style(true)}, {"Transaction Information", style(true, true)}, {"]", style(true)}}},
      {"*Blockchain Gateway* : *{color:blue}supported*",
       {{"Blockchain Gateway", style(true)},
        {" : ", style(false)},
        {"supported", style(true, false, false, "blue")}}},
      {"*Method *: *TRANSFER FROM* (0x2)",
       {{"Method ", style(true)},
        {": ", style(false)},
        {"TRANSFER FROM", style(true)},
        {" (0x2)", style(false)}}},
      {"/slanted/ plain", {{"slanted", style(false, false, true)}, {" plain", style(false)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.markup);
    RichText text;
    text.newLine().markup(c.markup);
    ASSERT_EQ(text.lines().size(), 1u);
    EXPECT_EQ(text.lines()[0], c.spans);
    EXPECT_EQ(text.toMarkup(), QString::fromLatin1(c.markup));
  }
}

TEST(RichTextTest, PlainTextKeepsEveryMarkupCharacterAsItStands) {
  RichText text;
  text.newLine().markup("*Name* : ").plain(QStringLiteral("Zor*vane_Token /x/ {color:red} \\ ~"));
  // plain() continues the unstyled " : " that markup() left at the end, so there are two spans,
  // not three.
  ASSERT_EQ(text.lines()[0].size(), 2u);
  EXPECT_EQ(text.lines()[0][1],
            (RichSpan{QStringLiteral(" : Zor*vane_Token /x/ {color:red} \\ ~"), style(false)}));
  EXPECT_EQ(text.toPlainText(), QStringLiteral("Name : Zor*vane_Token /x/ {color:red} \\ ~"));
  // Unescaped, these characters would act as switches when the text is parsed again.
  EXPECT_EQ(text.toMarkup(),
            QStringLiteral("*Name* : Zor\\*vane\\_Token \\/x\\/ \\{color:red\\} \\\\ \\~"));
}

TEST(RichTextTest, EachLineStartsPlainAndTheColourEndsWithItsSwitch) {
  RichText text;
  text.newLine().markup("*{color:red}bold red* after");
  // Bold is still on at the end of this line; toMarkup() writes the missing star, and the lines
  // below stay plain.
  text.newLine().markup("*unclosed");
  text.newLine();
  text.newLine().plain(std::string_view("second"));
  RichText other;
  other.newLine().markup("_tail_");
  text.appendLines(other);
  EXPECT_EQ(text.lines()[0][1], (RichSpan{QStringLiteral(" after"), style(false)}));
  EXPECT_EQ(text.lines()[3][0], (RichSpan{QStringLiteral("second"), style(false)}));
  EXPECT_EQ(text.toMarkup(),
            QStringLiteral("*{color:red}bold red* after\n*unclosed*\n\nsecond\n_tail_"));
  EXPECT_EQ(text.toPlainText(), QStringLiteral("bold red after\nunclosed\n\nsecond\ntail"));
}

}  // namespace
}  // namespace zw::sheets
