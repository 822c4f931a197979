#pragma once

#include "frame/widget/fitted_text_edit.h"

namespace zw::frame {

// A read-only value a person may need whole and may want to copy: an
// address, an amount, a transaction hash. Plain text (never mark-up) on the
// background beneath it, wrapped anywhere and never cut; selectable with the
// mouse and the keyboard, and Ctrl+C copies.
class SelectableText : public FittedTextEdit {
  Q_OBJECT

 public:
  explicit SelectableText(const QString& text = QString(), QWidget* parent = nullptr);

  void setText(const QString& text);
  // On by default, for values; off for prose, whose lines should fill the
  // width.
  using FittedTextEdit::setEvenLines;
};

}  // namespace zw::frame
