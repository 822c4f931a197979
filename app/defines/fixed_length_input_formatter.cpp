/*
 * Rebuilds an edited text as the prefix plus the permitted rest, then pulls the selection back
 * inside the result. For prefix "0x", length 4 and pattern [0-9a-f]+, "0x12zz345" gives the
 * matches "12" and "345", joined and cut to "0x1234".
 */
#include "defines/fixed_length_input_formatter.h"

namespace zw::frame {

FixedLengthInputFormatter::FixedLengthInputFormatter(
    QString prefix, int fixedLength, std::optional<QRegularExpression> allowedPattern)
    : prefix_(std::move(prefix)),
      fixedLength_(fixedLength),
      allowedPattern_(std::move(allowedPattern)) {}

TextEditingValue FixedLengthInputFormatter::formatEditUpdate(
    [[maybe_unused]] const TextEditingValue& oldValue, const TextEditingValue& newValue) const {
  // The prefix is matched as written, not as a pattern.
  QString rest =
      newValue.text.startsWith(prefix_) ? newValue.text.mid(prefix_.size()) : newValue.text;
  if (allowedPattern_) {
    QString joined;
    bool matched = false;
    auto matches = allowedPattern_->globalMatch(rest);
    while (matches.hasNext()) {
      const auto match = matches.next();
      // A pattern such as [0-9]* also matches emptily. Counting that as a match would replace a
      // text without digits by nothing, instead of leaving it as it is.
      if (match.capturedLength() == 0) continue;
      joined += match.captured();
      matched = true;
    }
    if (matched) rest = joined;
  }
  if (rest.size() > fixedLength_) rest.truncate(fixedLength_);

  TextEditingValue out = newValue;
  out.text = prefix_ + rest;
  const int end = int(out.text.size());
  if (out.selectionBase > end) {
    out.selectionBase = out.selectionExtent = end;
  } else if (out.selectionExtent > end) {
    // A selection reaching past the cut text would point nowhere.
    out.selectionExtent = end;
  }
  return out;
}

}  // namespace zw::frame
