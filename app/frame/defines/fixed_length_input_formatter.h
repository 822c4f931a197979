#pragma once

#include <QRegularExpression>
#include <QString>
#include <optional>

#include "frame/defines/text_editing_value.h"

namespace zw::frame {

// Keeps a field to a fixed prefix followed by at most `fixedLength`
// characters; with an allowed pattern, only its matches are kept (when the
// text holds any). The address fields use prefix "0x" and hexadecimal digits.
//
// The prefix stands for itself: an edit cannot remove it, and a prefix that
// arrives again with what is typed or pasted ("0x…" pasted after the shown
// "0x", or "0" and "x" typed after it) is taken as that prefix, never as a
// digit of the text. Blanks and line breaks at the ends of what is pasted
// are dropped. The caret stays after the last character the edit put in,
// counted in what is kept, so every way of entering the same text (typing,
// pasting with or without the prefix, over a selection, over the prefix)
// ends in the same field.
class FixedLengthInputFormatter {
 public:
  FixedLengthInputFormatter(QString prefix, int fixedLength,
                            std::optional<QRegularExpression> allowedPattern = std::nullopt);

  // `oldValue` is the field before the edit, its selection included: it
  // tells which part of `newValue` the edit put in. Without one (an empty
  // old value) the whole new text counts as put in.
  TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                    const TextEditingValue& newValue) const;

 private:
  QString prefix_;
  int fixedLength_;
  std::optional<QRegularExpression> allowedPattern_;
};

}  // namespace zw::frame
