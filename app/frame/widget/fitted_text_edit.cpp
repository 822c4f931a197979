#include "frame/widget/fitted_text_edit.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <cmath>
#include <memory>

#include "frame/widget/text_drag_guard.h"

namespace zw::frame {

FittedTextEdit::FittedTextEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setLineWrapMode(QTextEdit::WidgetWidth);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  guardTextDrag(this);
  connect(document(), &QTextDocument::contentsChanged, this, [this] {
    heights_.clear();
    fitHeight();
  });
}

void FittedTextEdit::wrapFor(const QString& text) {
  // Far longer than any word, far shorter than a run that slows a layout.
  constexpr qsizetype kLongestWord = 1000;
  qsizetype run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestWord) break;
  }
  setWrapAnywhere(run > kLongestWord);
}

void FittedTextEdit::setWrapAnywhere(bool anywhere) {
  const QTextOption::WrapMode mode =
      anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
  if (wordWrapMode() == mode) return;
  setWordWrapMode(mode);
  heights_.clear();
  fitHeight();
}

void FittedTextEdit::setEvenLines(bool even) {
  evenLines_ = even;
  fitHeight();
}

void FittedTextEdit::evenOutLines() {
  int wrapWidth = 0;
  if (evenLines_) {
    const QMargins chrome = contentsMargins() + viewportMargins();
    const int available = std::max(1, width() - chrome.left() - chrome.right());
    const int height = textHeight(available);
    const int margins = int(std::ceil(2 * document()->documentMargin()));
    // A text that scrolls keeps filling its lines.
    const bool shownWhole =
        maxLines_ <= 0 || height <= maxLines_ * QFontMetrics(font()).lineSpacing() + margins;
    if (shownWhole && height > textHeight(QWIDGETSIZE_MAX)) {
      int narrowest = 1;
      wrapWidth = available;
      while (narrowest < wrapWidth) {
        const int middle = narrowest + (wrapWidth - narrowest) / 2;
        if (textHeight(middle) <= height) {
          wrapWidth = middle;
        } else {
          narrowest = middle + 1;
        }
      }
    }
  }
  if (wrapWidth > 0) {
    if (lineWrapMode() != QTextEdit::FixedPixelWidth || lineWrapColumnOrWidth() != wrapWidth) {
      setLineWrapColumnOrWidth(wrapWidth);
      setLineWrapMode(QTextEdit::FixedPixelWidth);
    }
  } else if (lineWrapMode() != QTextEdit::WidgetWidth) {
    setLineWrapMode(QTextEdit::WidgetWidth);
  }
}

void FittedTextEdit::setMaxLines(int lines) {
  maxLines_ = lines;
  fitHeight();
}

int FittedTextEdit::textHeight(int textWidth) const {
  if (const auto known = heights_.find(textWidth); known != heights_.end()) return known->second;
  qreal height = 0;
  if (document()->textWidth() == textWidth) {
    // The layout the edit shows, made anyway.
    height = document()->size().height();
  } else {
    const std::unique_ptr<QTextDocument> measure(document()->clone());
    measure->setTextWidth(textWidth);
    height = measure->size().height();
  }
  return heights_[textWidth] = int(std::ceil(height));
}

int FittedTextEdit::heightForWidth(int width) const {
  // What the frame, the margins and the style's padding take around the
  // text. Read from the margins, not from the viewport's size: until the
  // edit is first laid out the viewport keeps a size of its own, and a
  // height taken from it shrank the edit with each fitting, below zero.
  const QMargins chrome = contentsMargins() + viewportMargins();
  int height = textHeight(std::max(1, width - chrome.left() - chrome.right()));
  if (maxLines_ > 0) {
    const int margins = int(std::ceil(2 * document()->documentMargin()));
    height = std::min(height, maxLines_ * QFontMetrics(font()).lineSpacing() + margins);
  }
  return height + chrome.top() + chrome.bottom();
}

QSize FittedTextEdit::sizeHint() const {
  const int wide = std::max(width(), 120);
  return {wide, heightForWidth(wide)};
}

QSize FittedTextEdit::minimumSizeHint() const {
  return {40, heightForWidth(std::max(width(), 40))};
}

void FittedTextEdit::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  fitHeight();
}

void FittedTextEdit::changeEvent(QEvent* event) {
  QTextEdit::changeEvent(event);
  // A style sheet applied when the edit is first polished changes its
  // margins; a font, the height of every line.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::ContentsRectChange) {
    heights_.clear();
    fitHeight();
  }
}

void FittedTextEdit::fitHeight() {
  const int wanted = heightForWidth(width());
  if (wanted != height() || minimumHeight() != wanted || maximumHeight() != wanted) {
    setFixedHeight(wanted);
    updateGeometry();
  }
  evenOutLines();
}

}  // namespace zw::frame
