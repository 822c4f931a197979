#include "frame/widget/address_field.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>
#include <algorithm>

namespace zw::frame {

AddressField::AddressField(QWidget* parent) : FittedTextEdit(parent) {
  setTabChangesFocus(true);
  setProperty("inputField", true);
  // An address has no blanks to wrap at; wrapping anywhere keeps a pasted
  // text of any length quick to lay out (see wrapFor).
  setWrapAnywhere(true);
  // An address takes one or two lines; a longer text scrolls, and the
  // message under the field, which says what is wrong with it, stays in
  // sight.
  setMaxLines(4);
  connect(this, &QTextEdit::textChanged, this, &AddressField::onTextChanged);
  // Caret moves and selections change what the next edit replaces; while
  // an edit is on its way the text differs from the settled one, and the
  // settled field is kept until the edit has been taken.
  connect(this, &QTextEdit::cursorPositionChanged, this, &AddressField::remember);
  connect(this, &QTextEdit::selectionChanged, this, &AddressField::remember);
  // Empty until something is entered; the grey "0x" says what goes here.
  setPlaceholderText(QString::fromLatin1(AddressInput::kPrefix));
}

bool AddressField::setText(const QString& text) {
  const AddressInput::Result result = AddressInput::fromText(text);
  display(result);
  return !result.refused;
}

TextEditingValue AddressField::current() const {
  const QTextCursor cursor = textCursor();
  return {toPlainText(), cursor.anchor(), cursor.position(), -1, -1};
}

void AddressField::remember() {
  if (applying_ || toPlainText() != settled_.text) return;
  settled_ = current();
}

void AddressField::display(const AddressInput::Result& result) {
  const TextEditingValue& value = result.shown;
  ownPrefix_ = result.ownPrefix;
  applying_ = true;
  if (toPlainText() != value.text) setPlainText(value.text);
  const int end = int(value.text.size());
  QTextCursor cursor(document());
  cursor.setPosition(std::clamp(value.selectionBase < 0 ? end : value.selectionBase, 0, end));
  cursor.setPosition(std::clamp(value.selectionExtent < 0 ? end : value.selectionExtent, 0, end),
                     QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  applying_ = false;
  settled_ = current();
  fitHeight();
}

void AddressField::onTextChanged() {
  if (applying_) return;
  const TextEditingValue next = current();
  // An edit that left the text as it was (the same address pasted over
  // itself) is taken as it is: going through the rule again could put a
  // "0x" in front of text the person did not touch.
  if (next.text == settled_.text) {
    settled_ = next;
    emit edited();
    return;
  }
  const AddressInput::Result result = AddressInput::edit(settled_, next, ownPrefix_);
  display(result);
  if (result.refused) {
    emit refused();
  } else {
    emit edited();
  }
}

void AddressField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    emit submitted();
    event->accept();
    return;
  }
  FittedTextEdit::keyPressEvent(event);
}

// A paste or a drop brings its plain text only. Qt reads a Markdown form
// that leads the formats even with rich text switched off, and its inline
// HTML could draw part of an address too small or too faint to see, or a
// different text than the plain one that would be signed.
bool AddressField::canInsertFromMimeData(const QMimeData* source) const {
  return source && source->hasText();
}

void AddressField::insertFromMimeData(const QMimeData* source) {
  if (!canInsertFromMimeData(source)) return;
  // The blanks and line ends around a copied address are not part of it.
  QTextCursor cursor = textCursor();
  cursor.insertText(source->text().trimmed(), QTextCharFormat());
  // The edit has been shown by now, caret and all, as the rule made it: this
  // cursor would put the caret where the text stood before the rule tidied
  // it (after a "0x" put in front or taken away, at the field's end).
  ensureCursorVisible();
}

void AddressField::focusInEvent(QFocusEvent* event) {
  FittedTextEdit::focusInEvent(event);
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) {
    selectAll();
  }
}

void AddressField::focusOutEvent(QFocusEvent* event) {
  FittedTextEdit::focusOutEvent(event);
  // As a one-line field: the selection goes with the keyboard, or the
  // address would still show as chosen under the sheets and fields after
  // it. A menu or another window taking the focus for a while keeps it.
  if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
    return;
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return;
  cursor.clearSelection();
  setTextCursor(cursor);
}

}  // namespace zw::frame
