#pragma once

#include <QString>

#include "frame/defines/text_editing_value.h"

namespace zw::frame {

// The rule of a recipient's address field. The field shows "0x" from the
// start and everything the person types, pastes or drops after it, exactly:
// nothing is filtered out, cut away or moved, so a text that is no address
// stays in view for the field's message to say why. Two things only are
// tidied, neither of which can turn one address into another:
//  - a pasted or dropped text loses the blanks and line breaks around it;
//  - a "0x" the person enters in front of the address is shown once, not
//    after the field's own.
// The field's own "0x" cannot be deleted or typed in front of; an edit there
// lands at the start of what the person entered.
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
  };

  // One edit: `before` is the field as the last edit left it (selection
  // included), `after` the field once the edit was made, caret at the end of
  // what it put in.
  static Result edit(const TextEditingValue& before, const TextEditingValue& after);
  // The field showing `text` as entered into an empty field at once (a link's
  // recipient, a scanned code): the same rule as a paste.
  static Result fromText(const QString& text);

  // A character that draws as nothing or changes how others are drawn:
  // controls other than blanks and line breaks, format characters
  // (zero-width, bidirectional controls), and code points with no character.
  static bool isHidden(char32_t c);
  static bool hasHidden(const QString& text);
};

}  // namespace zw::frame
