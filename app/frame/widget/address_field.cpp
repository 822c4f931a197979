#include "frame/widget/address_field.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace zw::frame {

AddressField::AddressField(QWidget* parent) : FittedTextEdit(parent) {
  setTabChangesFocus(true);
  setProperty("inputField", true);
  connect(this, &QTextEdit::textChanged, this, &AddressField::onTextChanged);
  // Caret moves and selections change what the next edit replaces; while
  // an edit is on its way the text differs from the settled one, and the
  // settled field is kept until the edit has been formatted.
  connect(this, &QTextEdit::cursorPositionChanged, this, &AddressField::remember);
  connect(this, &QTextEdit::selectionChanged, this, &AddressField::remember);
  settled_ = current();
}

void AddressField::setFormatter(FixedLengthInputFormatter formatter) {
  formatter_ = std::move(formatter);
}

void AddressField::setText(const QString& text) {
  applying_ = true;
  setPlainText(text);
  moveCursor(QTextCursor::End);
  applying_ = false;
  settled_ = current();
  fitHeight();
}

TextEditingValue AddressField::current() const {
  const QTextCursor cursor = textCursor();
  return {toPlainText(), cursor.anchor(), cursor.position(), -1, -1};
}

void AddressField::remember() {
  if (applying_ || toPlainText() != settled_.text) return;
  settled_ = current();
}

void AddressField::onTextChanged() {
  if (applying_) return;
  const TextEditingValue next = current();
  if (next.text == settled_.text) return;
  const TextEditingValue shown = formatter_ ? formatter_->formatEditUpdate(settled_, next) : next;
  applying_ = true;
  if (shown.text != next.text) setPlainText(shown.text);
  const int end = int(shown.text.size());
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(shown.selectionBase < 0 ? end : shown.selectionBase, 0, end));
  cursor.setPosition(std::clamp(shown.selectionExtent < 0 ? end : shown.selectionExtent, 0, end),
                     QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  applying_ = false;
  settled_ = current();
}

void AddressField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit submitted();
    event->accept();
    return;
  }
  FittedTextEdit::keyPressEvent(event);
}

void AddressField::focusInEvent(QFocusEvent* event) {
  FittedTextEdit::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    selectAll();
  }
}

}  // namespace zw::frame
