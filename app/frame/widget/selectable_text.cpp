#include "frame/widget/selectable_text.h"

#include <QTextDocument>

namespace zw::frame {

SelectableText::SelectableText(const QString& text, QWidget* parent) : FittedTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setFrameShape(QFrame::NoFrame);
  // Reached by a click, not by Tab: a sheet's keys go to its controls.
  setFocusPolicy(Qt::ClickFocus);
  // The sheet's own background shows through, as under a label.
  viewport()->setAutoFillBackground(false);
  setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
  document()->setDocumentMargin(0);
  // Room for a hash or a long amount whole; a partner's call data scrolls.
  setMaxLines(8);
  setEvenLines(true);
  setText(text);
}

void SelectableText::setText(const QString& text) {
  wrapFor(text);
  setPlainText(text);
  fitHeight();
}

}  // namespace zw::frame
