#include "frame/defines/address_input.h"

#include <QStringView>
#include <algorithm>

namespace zw::frame {
namespace {

const QString& prefix() {
  static const QString value = QString::fromLatin1(AddressInput::kPrefix);
  return value;
}

// "0x" in front, then "0x" or "0X" again.
bool doublePrefixed(QStringView text) {
  return text.startsWith(prefix()) &&
         text.mid(prefix().size()).startsWith(prefix(), Qt::CaseInsensitive);
}

// Where an edit changed the text: `before` lost [start, removedEnd) and
// gained `inserted` there.
struct Change {
  int start = 0;
  int removedEnd = 0;
  QString inserted;
};

Change changeOf(const TextEditingValue& before, const TextEditingValue& after) {
  const QString& s = before.text;
  const QString& n = after.text;
  const int caret = std::clamp(after.selectionExtent < 0 ? int(n.size()) : after.selectionExtent, 0,
                               int(n.size()));
  // Typing and pasting replace the selection (or put text in at the caret)
  // and leave the caret after what they put in. Read that way first: it
  // places the insertion where the person made it, even where comparing the
  // texts could not tell (a "0" typed over a selected "0x").
  if (before.selectionBase >= 0 && before.selectionExtent >= 0) {
    const int from =
        std::clamp(std::min(before.selectionBase, before.selectionExtent), 0, int(s.size()));
    const int to =
        std::clamp(std::max(before.selectionBase, before.selectionExtent), from, int(s.size()));
    const QStringView head = QStringView(s).left(from);
    const QStringView tail = QStringView(s).mid(to);
    if (n.size() >= head.size() + tail.size() && QStringView(n).startsWith(head) &&
        QStringView(n).endsWith(tail) && caret == n.size() - tail.size()) {
      return {from, to, n.mid(from, n.size() - from - tail.size())};
    }
  }
  // A deletion: everything after the caret was there before.
  const QStringView tail = QStringView(n).mid(caret);
  const int removedEnd = int(s.size() - tail.size());
  if (QStringView(s).endsWith(tail) && removedEnd >= 0) {
    const int headLimit = std::min(caret, removedEnd);
    int start = 0;
    while (start < headLimit && s[start] == n[start]) ++start;
    return {start, removedEnd, n.mid(start, caret - start)};
  }
  // Neither (an input method may report otherwise): the longest common start
  // and end say what changed.
  int common = 0;
  while (common < s.size() && common < n.size() && s[common] == n[common]) ++common;
  int end = 0;
  while (end < s.size() - common && end < n.size() - common &&
         s[s.size() - 1 - end] == n[n.size() - 1 - end]) {
    ++end;
  }
  return {common, int(s.size()) - end, n.mid(common, n.size() - end - common)};
}

}  // namespace

bool AddressInput::isHexDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

bool AddressInput::isHidden(char32_t c) {
  if (c == U'\t' || c == U'\n' || c == U'\r') return false;
  // Unicode's default-ignorable characters outside the format category:
  // they draw as nothing too.
  if (c == 0x034F || c == 0x115F || c == 0x1160 || (c >= 0x17B4 && c <= 0x17B5) ||
      (c >= 0x180B && c <= 0x180F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 ||
      (c >= 0xE0100 && c <= 0xE01EF)) {
    return true;
  }
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
      return true;
    default:
      return false;
  }
}

bool AddressInput::hasHidden(const QString& text) {
  const QList<uint> points = text.toUcs4();
  return std::any_of(points.begin(), points.end(), [](uint c) { return isHidden(char32_t(c)); });
}

AddressInput::Result AddressInput::edit(const TextEditingValue& before,
                                        const TextEditingValue& after, bool ownPrefix) {
  const Change change = changeOf(before, after);
  if (hasHidden(change.inserted)) return {before, true, ownPrefix};

  // Blanks are kept: a paste or a drop comes without those around it (the
  // field takes them off before it inserts), and any other edit (a typed
  // blank, an undo, an input method's text) is what the person entered.
  const QString& inserted = change.inserted;
  // "0x" typed key by key in front of the field's own shows once, as it
  // does pasted there: its "0" leaves the field's "0x" its own, one place
  // on, and its "x" then takes the place of the field's. Deleting that "0"
  // again leaves the field as it was.
  const bool pureInsert = change.start == change.removedEnd;
  if (ownPrefix && before.text.startsWith(prefix()) && pureInsert && change.start == 0 &&
      inserted == u"0") {
    return {TextEditingValue::withCaret(inserted + before.text, 1), false, true};
  }
  if (ownPrefix && before.text.startsWith(u'0' + prefix())) {
    if (pureInsert && change.start == 1 && inserted.compare(u"x", Qt::CaseInsensitive) == 0) {
      return {TextEditingValue::withCaret(
                  before.text.left(1) + inserted + before.text.mid(1 + prefix().size()), 2),
              false, false};
    }
    if (change.start == 0 && change.removedEnd == 1 && inserted.isEmpty()) {
      return {TextEditingValue::withCaret(before.text.mid(1), 0), false, true};
    }
  }
  QString text = before.text.left(change.start) + inserted + before.text.mid(change.removedEnd);
  int caret = change.start + int(inserted.size());
  // The field's own "0x" stays its own while an edit leaves it as it is.
  bool own = ownPrefix && change.start >= prefix().size() && before.text.startsWith(prefix());
  // "0x…" pasted in front of the field's own: the field's goes, as for one
  // entered after it, and what was typed after it follows what was pasted.
  const bool inFrontOfOwn = ownPrefix && change.start == 0 && change.removedEnd == 0 &&
                            before.text.startsWith(prefix()) && inserted.startsWith(prefix());
  if (inFrontOfOwn) {
    return {TextEditingValue::withCaret(inserted + before.text.mid(prefix().size()),
                                        int(inserted.size())),
            false, false};
  }
  if (!inserted.isEmpty()) {
    if (own && !doublePrefixed(before.text) && doublePrefixed(text)) {
      // "0x" typed or pasted after the field's own: the field's goes, and
      // the one entered stands in front. One the person entered never goes
      // ("0x" typed twice shows twice), and a "0X" entered is kept as
      // entered, for the field's message to say what it is.
      text.remove(0, prefix().size());
      caret = std::max(caret - int(prefix().size()), 0);
      own = false;
    } else if (!text.isEmpty() && std::all_of(text.begin(), text.end(), isHexDigit)) {
      text.prepend(prefix());
      caret += int(prefix().size());
      own = true;
    }
  }
  caret = std::clamp(caret, 0, int(text.size()));
  return {TextEditingValue::withCaret(text, caret), false, own};
}

AddressInput::Result AddressInput::fromText(const QString& text) {
  const TextEditingValue empty = TextEditingValue::withCaret(QString(), 0);
  // Blanks around a given text are never part of an address, however short.
  const QString given = text.trimmed();
  return edit(empty, TextEditingValue::withCaret(given, int(given.size())), false);
}

}  // namespace zw::frame
