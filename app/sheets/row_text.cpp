#include "sheets/row_text.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

#include "frame/widget/plain_tool_tip.h"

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
  setToolTip(mode_ == Mode::Wrap ? frame::plainToolTip(text) : QString());
  linesWidth_ = -1;
  updateGeometry();
  update();
}

void RowText::setColor(const QColor& color) {
  color_ = color;
  update();
}

void RowText::setBold(bool bold) {
  bold_ = bold;
  linesWidth_ = -1;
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
  linesWidth_ = -1;
  updateGeometry();
  update();
}

void RowText::setMaxLines(int lines) {
  maxLines_ = lines;
  linesWidth_ = -1;
}

void RowText::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) linesWidth_ = -1;
  QWidget::changeEvent(event);
}

QFont RowText::textFont() const {
  QFont f = font();
  f.setPixelSize(pixelSize_);
  f.setBold(bold_);
  return f;
}

QStringList RowText::linesFor(int width) const {
  // Asked for again and again by the layout and each paint: the lines of the
  // last width are kept until the text or what shapes it changes.
  if (width == linesWidth_) return lines_;
  lines_ = wrappedLines(width);
  linesWidth_ = width;
  return lines_;
}

QStringList RowText::wrappedLines(int width) const {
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
  // Collapsed, only the first lines are drawn: a beginning that already
  // runs past them is laid out instead of the whole, which for a contract's
  // bytecode (tens of thousands of digits) held the window for a minute.
  // No glyph is narrower than a pixel, so a line takes at most width + 1
  // characters; a beginning that still fits (zero-width marks, trailing
  // blanks) falls back to the whole text.
  if (!expanded_) {
    const qsizetype room = qsizetype(maxLines_ + 1) * (std::max(width, 1) + 1);
    if (text_.size() > room) {
      QStringList lines = layoutOf(text_.left(room), width);
      if (lines.size() > maxLines_) return lines;
    }
  }
  return layoutOf(text_, width);
}

QStringList RowText::layoutOf(const QString& text, int width) const {
  QStringList lines;
  QTextLayout layout(text, textFont());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(std::max(width, 1));
    lines << text.mid(line.textStart(), line.textLength());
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
  if (mode_ == Mode::ShrinkToOneLine) {
    return {metrics.horizontalAdvance(text_) + (bullet_ ? kBulletWidth : 0), metrics.lineSpacing()};
  }
  // Only whether the text is wider than 360 matters here: its first 400
  // characters tell (no glyph is narrower than a pixel).
  const int textWidth = metrics.horizontalAdvance(text_.left(400)) + (bullet_ ? kBulletWidth : 0);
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
