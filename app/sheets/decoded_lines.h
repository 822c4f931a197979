#pragma once

#include <string>
#include <vector>

#include "sheets/rich_text.h"
#include "wallet/history/decoded_field.h"

namespace zw::sheets {

// Writes the typed fields of a decoded history record as the detail
// sheet's styled lines: a bold, underlined title per section, one
// "*Label* : value" line per field, numbers of the transaction in
// hexadecimal, amounts in the locale's digits, and an empty line between
// sections. Values from the record go in as plain text.
class DecodedLines {
 public:
  // The sections, then, when part of the record did not decode, the
  // "cannot decode" lines with the raw text.
  static RichText write(const wallet::DecodedTransaction& decoded);
  static RichText write(const std::vector<wallet::DecodedSection>& sections);

  // The lines shown in place of what did not decode: the translated
  // "cannot decode" line and the raw text, exactly as stored.
  static RichText undecodableLines(const std::string& raw);
};

}  // namespace zw::sheets
