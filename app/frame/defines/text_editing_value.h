#pragma once

#include <QString>

namespace zw::frame {

// What a text field holds while the user edits it: the text, the selection
// (base and extent are equal for a caret; -1 for none) and the range being
// composed by an input method (-1 for none). Offsets count UTF-16 units.
struct TextEditingValue {
  QString text;
  int selectionBase = -1;
  int selectionExtent = -1;
  int composingStart = -1;
  int composingEnd = -1;

  static TextEditingValue withCaret(QString text, int caret) {
    return {std::move(text), caret, caret, -1, -1};
  }
  bool operator==(const TextEditingValue&) const = default;
};

}  // namespace zw::frame
