#include "sheets/row_text.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <algorithm>

namespace zw::sheets {
namespace {

// The left and right ends of the ink in each band of `lineHeight` rows:
// where each drawn line starts and ends.
std::vector<std::pair<int, int>> inkPerLine(const QImage& image, int lineHeight) {
  std::vector<std::pair<int, int>> lines;
  const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
  for (int top = 0; top + lineHeight <= image.height(); top += lineHeight) {
    int left = image.width();
    int right = -1;
    for (int y = top; y < top + lineHeight; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == background) continue;
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (right >= 0) lines.emplace_back(left, right);
  }
  return lines;
}

// An address wrapped over two lines used to leave one or two characters
// alone on the second; the lines of a value shown whole are even, at every
// width that takes more than one line, and no character is lost.
TEST(RowTextTest, AValueShownWholeIsWrappedIntoEvenLines) {
  QWidget frame;
  frame.setStyleSheet("background: white; color: black;");
  auto* text = new RowText(RowText::Mode::Wrap, 12, &frame);
  text->setAlignment(Qt::AlignRight);
  const QString address = QStringLiteral("0x52908400098527886E0F7030069857D2E4169EE7");
  text->setText(address);
  frame.show();
  const int lineHeight = text->heightForWidth(10'000);
  int oneLine = 10'000;
  while (text->heightForWidth(oneLine - 1) == lineHeight) --oneLine;
  int checked = 0;
  for (int width = oneLine - 1;; width -= 3) {
    SCOPED_TRACE("width " + std::to_string(width));
    text->setGeometry(0, 0, width, text->heightForWidth(width));
    // Past two lines the rest fades out: the next test's case.
    if (text->elided()) break;
    ASSERT_EQ(text->height(), 2 * lineHeight);
    const auto lines = inkPerLine(text->grab().toImage(), lineHeight);
    ASSERT_EQ(lines.size(), 2u);
    const int first = lines[0].second - lines[0].first;
    const int second = lines[1].second - lines[1].first;
    EXPECT_GE(second, first * 2 / 3) << first << " and " << second;
    EXPECT_GE(first, second * 2 / 3) << first << " and " << second;
    ++checked;
  }
  EXPECT_GT(checked, 5);
  EXPECT_EQ(text->text(), address);
}

// A value longer than its shown lines keeps as much as fits on them, so the
// fade at the end of the last line hides as little as it can.
TEST(RowTextTest, AValueLongerThanItsLinesFillsThemBeforeItFades) {
  QWidget frame;
  frame.setStyleSheet("background: white; color: black;");
  auto* text = new RowText(RowText::Mode::Wrap, 12, &frame);
  text->setText(QStringLiteral("0x") + QString(300, QLatin1Char('e')));
  frame.show();
  const int lineHeight = text->heightForWidth(10'000);
  text->setGeometry(0, 0, 200, text->heightForWidth(200));
  ASSERT_TRUE(text->elided());
  const auto lines = inkPerLine(text->grab().toImage(), lineHeight);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GE(lines[0].second - lines[0].first, 190);
}

}  // namespace
}  // namespace zw::sheets
