#include "sheets/row_text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace zw::sheets {
namespace {

constexpr int kBulletWidth = 12;
constexpr int kFadeWidth = 32;

}  // namespace

RowText::RowText(Mode mode, int pixelSize, QWidget* parent)
    : QWidget(parent), mode_(mode), pixelSize_(pixelSize) {
  // Both kinds take the width they are given: a label shrinks into it, a
  // value wraps in it.
  QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  policy.setHeightForWidth(mode == Mode::Wrap);
  setSizePolicy(policy);
}

void RowText::setText(const QString& text) {
  text_ = text;
  setToolTip(mode_ == Mode::Wrap ? text : QString());
  updateGeometry();
  update();
}

void RowText::setColor(const QColor& color) {
  color_ = color;
  update();
}

void RowText::setBold(bool bold) {
  bold_ = bold;
  updateGeometry();
  update();
}

void RowText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  update();
}

void RowText::setExpanded(bool expanded) {
  if (expanded_ == expanded) return;
  expanded_ = expanded;
  updateGeometry();
  update();
}

QFont RowText::textFont() const {
  QFont f = font();
  f.setPixelSize(pixelSize_);
  f.setBold(bold_);
  return f;
}

QStringList RowText::linesFor(int width) const {
  QStringList lines = layoutLines(width);
  if (lines.size() < 2 || lines.size() > maxLines_) return lines;
  // A value shown whole is wrapped at the narrowest width that takes no
  // more lines, so an address does not leave a character or two alone on
  // its last line. One that runs past its lines keeps filling them: the
  // fade then hides as little as it can.
  int narrowest = 1;
  int widest = std::max(width, 1);
  while (narrowest < widest) {
    const int middle = narrowest + (widest - narrowest) / 2;
    if (layoutLines(middle).size() <= lines.size()) {
      widest = middle;
    } else {
      narrowest = middle + 1;
    }
  }
  return layoutLines(widest);
}

QStringList RowText::layoutLines(int width) const {
  QStringList lines;
  QTextLayout layout(text_, textFont());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    lines << text_.mid(line.textStart(), line.textLength());
  }
  layout.endLayout();
  return lines;
}

int RowText::shownLines(int width) const {
  const int lines = std::max<int>(1, linesFor(width).size());
  return expanded_ ? lines : std::min(lines, maxLines_);
}

bool RowText::elided() const {
  if (mode_ == Mode::ShrinkToOneLine) return false;
  return linesFor(width()).size() > maxLines_;
}

int RowText::heightForWidth(int width) const {
  return QFontMetrics(textFont()).lineSpacing() * shownLines(width);
}

QSize RowText::sizeHint() const {
  const QFontMetrics metrics(textFont());
  const int textWidth = metrics.horizontalAdvance(text_) + (bullet_ ? kBulletWidth : 0);
  if (mode_ == Mode::ShrinkToOneLine) return {textWidth, metrics.lineSpacing()};
  const int width = std::min(textWidth, 360);
  return {width, heightForWidth(width)};
}

QSize RowText::minimumSizeHint() const {
  return {kBulletWidth, QFontMetrics(textFont()).lineSpacing()};
}

void RowText::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // The role a label in the same place takes: the button's text colour on a
  // button's fill, the window's elsewhere.
  const QColor color = color_.isValid() ? color_ : palette().color(foregroundRole());
  QFont f = textFont();
  QRect area = rect();
  if (bullet_) {
    const int d = 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QPointF(d, area.height() / 2.0), d / 2.0, d / 2.0);
    area.setLeft(kBulletWidth);
  }
  painter.setPen(color);
  if (mode_ == Mode::ShrinkToOneLine) {
    // Shrink the label until it fits on its line.
    const int needed = QFontMetrics(f).horizontalAdvance(text_);
    if (needed > area.width() && needed > 0) {
      f.setPixelSize(std::max(6, pixelSize_ * area.width() / needed));
    }
    painter.setFont(f);
    painter.drawText(area, Qt::AlignVCenter | alignment_, text_);
    return;
  }
  painter.setFont(f);
  const QFontMetrics metrics(f);
  const QStringList lines = linesFor(area.width());
  const int shown = shownLines(area.width());
  for (int i = 0; i < shown && i < lines.size(); ++i) {
    const QRect lineRect(area.left(), i * metrics.lineSpacing(), area.width(),
                         metrics.lineSpacing());
    painter.drawText(lineRect, Qt::AlignVCenter | alignment_, lines[i]);
  }
  if (!expanded_ && lines.size() > shown) {
    // The last shown line fades out into the background at its end.
    const QColor background = palette().color(backgroundRole());
    const QRect fade(area.right() - kFadeWidth, (shown - 1) * metrics.lineSpacing(), kFadeWidth,
                     metrics.lineSpacing());
    QLinearGradient gradient(fade.topLeft(), fade.topRight());
    QColor clear = background;
    clear.setAlpha(0);
    gradient.setColorAt(0, clear);
    gradient.setColorAt(1, background);
    painter.fillRect(fade, gradient);
  }
}

}  // namespace zw::sheets
