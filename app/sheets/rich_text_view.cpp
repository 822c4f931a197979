#include "sheets/rich_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <cmath>

#include "frame/widget/text_drag_guard.h"

namespace zw::sheets {

RichTextView::RichTextView(QWidget* parent) : QTextBrowser(parent) {
  setFrameShape(QFrame::NoFrame);
  setOpenLinks(false);
  setUndoRedoEnabled(false);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // Its row is the Tab stop that shows the text whole; a second stop on the
  // text itself would show no mark. Clicked, it takes the keys to select.
  setFocusPolicy(Qt::ClickFocus);
  frame::guardTextDrag(this);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setLineWrapMode(QTextEdit::WidgetWidth);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  viewport()->setAutoFillBackground(false);
  document()->setDocumentMargin(0);
  QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  connect(document(), &QTextDocument::contentsChanged, this, [this] { heightWidth_ = -1; });
}

void RichTextView::setRichText(const RichText& text, int pixelSize, const QColor& color) {
  document()->clear();
  QTextCursor cursor(document());
  bool first = true;
  for (const RichText::Line& line : text.lines()) {
    if (!first) cursor.insertBlock();
    first = false;
    for (const RichSpan& span : line) {
      QTextCharFormat format;
      QFont font = this->font();
      font.setPixelSize(pixelSize);
      format.setFont(font);
      format.setFontWeight(span.style.bold ? 700 : 400);
      format.setFontUnderline(span.style.underline);
      format.setFontItalic(span.style.italic);
      format.setForeground(span.style.color.isEmpty() ? color : QColor(span.style.color));
      cursor.insertText(span.text, format);
    }
  }
  fitHeight();
}

void RichTextView::fitHeight() {
  const int height = heightForWidth(viewport()->width() > 0 ? viewport()->width() : width());
  if (height != this->height()) {
    setFixedHeight(height);
    updateGeometry();
  }
}

int RichTextView::heightForWidth(int width) const {
  // Each answer lays the whole document out twice, and the sheet's layout
  // asks many times: a contract's bytecode in the text made that seconds.
  if (width == heightWidth_) return height_;
  QTextDocument* doc = document();
  const qreal previous = doc->textWidth();
  doc->setTextWidth(width);
  const int height = static_cast<int>(std::ceil(doc->size().height()));
  doc->setTextWidth(previous);
  heightWidth_ = width;
  height_ = height;
  return height;
}

QSize RichTextView::sizeHint() const {
  const int width = std::max(this->width(), 200);
  return {width, heightForWidth(width)};
}

void RichTextView::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  fitHeight();
}

}  // namespace zw::sheets
