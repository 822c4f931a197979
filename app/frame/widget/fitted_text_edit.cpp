#include "frame/widget/fitted_text_edit.h"

#include <QTextDocument>
#include <cmath>
#include <memory>

#include "frame/widget/text_drag_guard.h"

namespace zw::frame {

FittedTextEdit::FittedTextEdit(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  setLineWrapMode(QTextEdit::WidgetWidth);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  guardTextDrag(this);
  connect(document(), &QTextDocument::contentsChanged, this, &FittedTextEdit::fitHeight);
}

int FittedTextEdit::heightForWidth(int width) const {
  // What the frame, the margins and the style's padding take around the
  // text. Read from the margins, not from the viewport's size: until the
  // edit is first laid out the viewport keeps a size of its own, and a
  // height taken from it shrank the edit with each fitting, below zero.
  const QMargins chrome = contentsMargins() + viewportMargins();
  const std::unique_ptr<QTextDocument> measure(document()->clone());
  measure->setTextWidth(std::max(1, width - chrome.left() - chrome.right()));
  return int(std::ceil(measure->size().height())) + chrome.top() + chrome.bottom();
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
  // A style sheet applied when the edit is first polished changes its margins.
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
      event->type() == QEvent::ContentsRectChange) {
    fitHeight();
  }
}

void FittedTextEdit::fitHeight() {
  const int wanted = heightForWidth(width());
  if (wanted != height() || minimumHeight() != wanted || maximumHeight() != wanted) {
    setFixedHeight(wanted);
    updateGeometry();
  }
}

}  // namespace zw::frame
