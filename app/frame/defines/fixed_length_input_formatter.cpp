#include "frame/defines/fixed_length_input_formatter.h"

#include <algorithm>
#include <vector>

namespace zw::frame {
namespace {

// One character after the prefix, with its offset in the edited text: the
// caret is placed by counting what is kept before it.
struct KeptChar {
  QChar c;
  int from;
};

QString textOf(const std::vector<KeptChar>& chars) {
  QString text;
  text.reserve(qsizetype(chars.size()));
  for (const KeptChar& kept : chars) text += kept.c;
  return text;
}

}  // namespace

FixedLengthInputFormatter::FixedLengthInputFormatter(
    QString prefix, int fixedLength, std::optional<QRegularExpression> allowedPattern)
    : prefix_(std::move(prefix)),
      fixedLength_(std::max(0, fixedLength)),
      allowedPattern_(std::move(allowedPattern)) {}

TextEditingValue FixedLengthInputFormatter::formatEditUpdate(
    const TextEditingValue& oldValue, const TextEditingValue& newValue) const {
  const QString& before = oldValue.text;
  const QString& after = newValue.text;
  const int oldSize = int(before.size());
  const int newSize = int(after.size());

  // What the edit replaced: the old text's selection (a caret is an empty
  // one), narrowed to where the two texts differ. Without the selection a
  // caret in front of a repeated character would leave it unclear whether a
  // paste landed before or after the prefix.
  int headLimit = std::min(oldSize, newSize);
  int tailLimit = oldSize;
  if (oldValue.selectionBase >= 0 && oldValue.selectionExtent >= 0) {
    const int start = std::clamp(std::min(oldValue.selectionBase, oldValue.selectionExtent), 0,
                                 oldSize);
    const int end = std::clamp(std::max(oldValue.selectionBase, oldValue.selectionExtent), 0,
                               oldSize);
    headLimit = std::min(headLimit, start);
    tailLimit = oldSize - end;
  }
  int head = 0;
  while (head < headLimit && before[head] == after[head]) ++head;
  tailLimit = std::min({tailLimit, oldSize - head, newSize - head});
  int tail = 0;
  while (tail < tailLimit && before[oldSize - 1 - tail] == after[newSize - 1 - tail]) ++tail;

  // The prefix the field showed is not part of the text and cannot be
  // edited away: its characters are left out wherever the edit moved them.
  const int oldPrefix = before.startsWith(prefix_) ? int(prefix_.size()) : 0;
  std::vector<KeptChar> body;
  for (int i = oldPrefix; i < head; ++i) body.push_back({after[i], i});
  int insertedStart = head;
  int insertedEnd = newSize - tail;
  while (insertedStart < insertedEnd && after[insertedStart].isSpace()) ++insertedStart;
  while (insertedEnd > insertedStart && after[insertedEnd - 1].isSpace()) --insertedEnd;
  if (!prefix_.isEmpty() && QStringView(after)
                                .mid(insertedStart, insertedEnd - insertedStart)
                                .startsWith(prefix_, Qt::CaseInsensitive)) {
    insertedStart += int(prefix_.size());
  }
  for (int i = insertedStart; i < insertedEnd; ++i) body.push_back({after[i], i});
  for (int k = 0; k < tail; ++k) {
    if (oldSize - tail + k < oldPrefix) continue;
    const int at = newSize - tail + k;
    body.push_back({after[at], at});
  }
  // "0" then "x" typed after the shown prefix spell the prefix again.
  while (!prefix_.isEmpty() && textOf(body).startsWith(prefix_, Qt::CaseInsensitive)) {
    body.erase(body.begin(), body.begin() + prefix_.size());
  }

  if (allowedPattern_) {
    const QString text = textOf(body);
    std::vector<KeptChar> matched;
    auto matches = allowedPattern_->globalMatch(text);
    while (matches.hasNext()) {
      const auto match = matches.next();
      for (qsizetype i = match.capturedStart(); i < match.capturedEnd(); ++i) {
        matched.push_back(body[size_t(i)]);
      }
    }
    // A text with no allowed piece at all is left as typed.
    if (!matched.empty()) body = std::move(matched);
  }
  if (int(body.size()) > fixedLength_) body.resize(size_t(fixedLength_));

  TextEditingValue out = newValue;
  out.text = prefix_ + textOf(body);
  const auto place = [this, &body](int offset) {
    if (offset < 0) return offset;
    const auto keptBefore = std::count_if(body.begin(), body.end(),
                                          [offset](const KeptChar& k) { return k.from < offset; });
    return int(prefix_.size()) + int(keptBefore);
  };
  out.selectionBase = place(newValue.selectionBase);
  out.selectionExtent = place(newValue.selectionExtent);
  return out;
}

}  // namespace zw::frame
