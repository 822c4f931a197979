#include "frame/widget/elided_label.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "frame/widget/plain_tool_tip.h"

namespace zw::frame {
namespace {

// A wallet's name comes from a keystore file, and may hold a line break, a
// tab or a mark that reverses what follows: the wallet list's one-line
// label drew two lines and cut off half of each. Each is written out, on
// one line, the name itself kept.
TEST(ElidedLabelTest, ANameWithControlCharactersStaysOneLine) {
  const struct {
    const char* what;
    QString name;
    QString shown;
  } cases[] = {
      {"plain", QStringLiteral("Wallet 1"), QStringLiteral("Wallet 1")},
      {"line feed and tab", QStringLiteral("A\nB\tC"), QStringLiteral("A\\nB\\tC")},
      {"carriage return, bell, escape, delete",
       QString::fromUtf16(u"A\rB\aC\x1b"
                          u"D\x7f"),
       QStringLiteral("A\\rB\\x07C\\x1bD\\x7f")},
      {"line and paragraph separators, next line", QString::fromUtf16(u"A\u2028B\u2029C\u0085D"),
       QStringLiteral("A\\u2028B\\u2029C\\u0085D")},
      {"a mark that reverses what follows", QString::fromUtf16(u"\u202etxt.exe"),
       QStringLiteral("\\u202etxt.exe")},
      {"letters of another script", QStringLiteral("지갑 1"), QStringLiteral("지갑 1")},
  };
  const int twoLines = QLabel(QStringLiteral("A\nB")).sizeHint().height();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ElidedLabel label;
    label.setFullText(c.name);
    label.resize(label.sizeHint());
    label.show();
    EXPECT_EQ(label.text(), c.shown);
    EXPECT_EQ(label.fullText(), c.name) << "the name itself is kept";
    EXPECT_FALSE(label.isCut());
    // The pictures may come from a font of their own, a little taller.
    EXPECT_LT(label.sizeHint().height(), twoLines) << "one line high";
  }
  // Cut, it still shows one line, and its tooltip has the name as it is.
  ElidedLabel narrow;
  narrow.resize(narrow.minimumSizeHint().width() * 6, narrow.sizeHint().height());
  narrow.show();
  narrow.setFullText(QStringLiteral("Savings\nfor the house and the car"));
  EXPECT_TRUE(narrow.isCut());
  EXPECT_FALSE(narrow.text().contains(u'\n'));
  EXPECT_TRUE(narrow.text().endsWith(u'…'));
  EXPECT_EQ(narrow.toolTip(), plainToolTip(QStringLiteral("Savings\nfor the house and the car")));
}

TEST(ElidedLabelTest, CutToLengthKeepsWholeCharacters) {
  const struct {
    QString text;
    qsizetype characters;
    QString cut;
  } cases[] = {
      {QStringLiteral("abc"), 3, QStringLiteral("abc")},
      {QStringLiteral("abcd"), 3, QStringLiteral("ab…")},
      {QString(), 3, QString()},
      // Each face is one character of two UTF-16 units.
      {QStringLiteral("😀😀😀"), 3, QStringLiteral("😀😀😀")},
      {QStringLiteral("😀😀😀😀"), 3, QStringLiteral("😀😀…")},
      {QStringLiteral("a😀😀😀"), 3, QStringLiteral("a😀…")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    EXPECT_EQ(cutToLength(c.text, c.characters), c.cut);
  }
}

}  // namespace
}  // namespace zw::frame
