#include "frame/widget/elided_lines.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <optional>

namespace zw::frame {
namespace {

// Lines as a label of `width` would draw them: each fits, and there are at
// most `lines` of them.
void expectFits(const QString& shown, const QFont& font, int width, int lines) {
  const QStringList drawn = shown.split(u'\n');
  EXPECT_LE(drawn.size(), lines) << shown.toStdString();
  for (const QString& line : drawn) {
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(line), width) << line.toStdString();
  }
}

TEST(ElidedLinesTest, ALongTextIsCutAtItsLastLineWithAnEllipsis) {
  QFont font;
  font.setPixelSize(16);
  const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("m")) * 20;
  const QString ellipsis(QChar(0x2026));
  const QString words =
      QStringLiteral("The wallet keeps its keys in a password encrypted file. ").repeated(6);
  const QString unbroken(200, u'x');
  // `shown`: what the three lines hold, or nothing for a text cut with "…".
  const struct {
    const char* what;
    QString text;
    std::optional<QString> shown;
  } cases[] = {
      {"a short text", QStringLiteral("Maintenance tonight."),
       QStringLiteral("Maintenance tonight.")},
      {"three short paragraphs", QStringLiteral("One.\nTwo.\nThree."),
       QStringLiteral("One.\nTwo.\nThree.")},
      // The rest fits the last line whole: nothing is cut, so no "…".
      {"four short paragraphs", QStringLiteral("One.\nTwo.\nThree.\nFour."),
       QStringLiteral("One.\nTwo.\nThree. Four.")},
      {"many words", words, std::nullopt},
      {"one word longer than the width", unbroken, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString shown = elidedLines(c.text, font, width, 3);
    expectFits(shown, font, width, 3);
    if (c.shown) {
      EXPECT_EQ(shown, *c.shown);
      continue;
    }
    ASSERT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
    // Nothing is reordered or made up: the lines are the text's start.
    QString start = shown;
    start.chop(1);
    const QString compact = QString(c.text).remove(u'\n').remove(u' ');
    EXPECT_TRUE(compact.startsWith(start.remove(u'\n').remove(u' '))) << shown.toStdString();
    EXPECT_GT(start.size(), 0);
  }
}

}  // namespace
}  // namespace zw::frame
