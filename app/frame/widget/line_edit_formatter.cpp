/*
 * Puts a caller's rule between what the user types and what the line edit shows. previous_ follows
 * the field's text, caret and selection through its change signals; an edit hands that value and
 * the new one to the rule, and the result is written back. applying_ keeps the signals of that
 * write from recording half-done states.
 */
#include "frame/widget/line_edit_formatter.h"

namespace zw::frame {

LineEditFormatter::LineEditFormatter(QLineEdit* edit, Format format)
    : QObject(edit), edit_(edit), format_(std::move(format)), previous_(current()) {
  connect(edit_, &QLineEdit::textEdited, this, &LineEditFormatter::onTextEdited);
  // Caret moves, selections (which replace what is typed or pasted over
  // them) and text set by the program change what the next edit starts from.
  connect(edit_, &QLineEdit::cursorPositionChanged, this, [this] {
    if (!applying_) previous_ = current();
  });
  connect(edit_, &QLineEdit::selectionChanged, this, [this] {
    if (!applying_) previous_ = current();
  });
  connect(edit_, &QLineEdit::textChanged, this, [this] {
    if (!applying_) previous_ = current();
  });
}

TextEditingValue LineEditFormatter::current() const {
  if (edit_->hasSelectedText()) {
    const int start = edit_->selectionStart();
    const int end = start + int(edit_->selectedText().size());
    const bool caretAtStart = edit_->cursorPosition() == start;
    return {edit_->text(), caretAtStart ? end : start, caretAtStart ? start : end, -1, -1};
  }
  return TextEditingValue::withCaret(edit_->text(), edit_->cursorPosition());
}

void LineEditFormatter::onTextEdited() {
  // previous_ must still hold the value from before the edit here, so this relies on textEdited
  // arriving ahead of textChanged.
  const TextEditingValue next = current();
  const TextEditingValue shown = format_(previous_, next);
  applying_ = true;
  if (shown.text != edit_->text()) edit_->setText(shown.text);
  if (shown.selectionBase >= 0 && shown.selectionExtent >= 0 &&
      shown.selectionBase != shown.selectionExtent) {
    // A backward selection gives a negative length: base 3 and extent 1 select -2 from 3, which
    // leaves the caret at 1.
    edit_->setSelection(shown.selectionBase, shown.selectionExtent - shown.selectionBase);
  } else if (shown.selectionExtent >= 0) {
    edit_->setCursorPosition(shown.selectionExtent);
  }
  applying_ = false;
  previous_ = current();
}

}  // namespace zw::frame
