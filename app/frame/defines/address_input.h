#pragma once

#include <QString>

#include "frame/defines/text_editing_value.h"

namespace zw::frame {

// The rule of a recipient's address field. The field shows exactly what the
// person types, pastes or drops: nothing is filtered out, cut away or moved,
// so a text that is no address stays in view for the field's message to say
// why. Two things only are tidied, neither of which can turn one address into
// another:
//  - a pasted or dropped text loses the blanks and line breaks around it;
//  - "0x" is shown once in front of an address: when what is entered leaves
//    the field holding hexadecimal digits alone, the field puts "0x" in
//    front of them, and a "0x" entered right after or right before that one
//    of its own is not shown twice (a "0X" replaces it, as typed, and is
//    refused as no address). Only the field's own goes, never one the
//    person entered: "0x0x" typed key by key shows as typed, as it does
//    pasted whole.
//
// Text that holds an invisible or control character (a zero-width space, a
// bidirectional override, an escape) is refused as a whole: drawn, it could
// show an address other than the one it holds, reordered or with parts
// hidden. The field then keeps what it had.
class AddressInput {
 public:
  static constexpr const char* kPrefix = "0x";

  struct Result {
    TextEditingValue shown;
    bool refused = false;
    // Whether the "0x" in front is the field's own rather than entered (or,
    // while a "0" typed in front of it waits for its "x", the "0x" behind
    // that "0"): what the next edit is given as `ownPrefix`.
    bool ownPrefix = false;
  };

  // One edit: `before` is the field as the last edit left it (selection
  // included), `after` the field once the edit was made, caret at the end of
  // what it put in; `ownPrefix` whether the "0x" in front of `before` is the
  // field's own. A deletion is taken as it is.
  static Result edit(const TextEditingValue& before, const TextEditingValue& after, bool ownPrefix);
  // The field showing `text` as entered into the empty field at once (a
  // link's recipient, a scanned code): the same rule as a paste.
  static Result fromText(const QString& text);

  // A character that draws as nothing or changes how others are drawn:
  // controls other than blanks and line breaks, format characters
  // (zero-width, bidirectional controls), and code points with no character.
  static bool isHidden(char32_t c);
  static bool hasHidden(const QString& text);
  // 0-9, a-f, A-F: the digits of an address.
  static bool isHexDigit(QChar c);
};

}  // namespace zw::frame
