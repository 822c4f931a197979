#include "frame/defines/address_input.h"

#include <gtest/gtest.h>

namespace zw::frame {
namespace {

using V = TextEditingValue;

V caretAt(const QString& text, int caret) { return V::withCaret(text, caret); }

// 40 digits that begin with 0: a prefix taken for a digit would shift them.
const QString kFull = QStringLiteral("0x0368560b38e90b750ec4227afe9d4402cd2b143a");
const QString kDigits = kFull.mid(2);

// One edit of the field: the field before (text and selection), the text and
// caret the edit leaves, and what the field then shows.
struct Edit {
  const char* what;
  QString before;
  int selectionStart;
  int selectionEnd;
  QString after;
  int afterCaret;
  QString shown;
  int caret;
  // Whether the "0x" in front of `before` is the field's own, put in front
  // of digits entered alone, rather than entered.
  bool ownPrefix = false;
};

TEST(AddressInputTest, WhatIsEnteredShowsExactlyWithZeroXOnceInFrontOfAnAddress) {
  const QString hello = QStringLiteral("hello");
  const QString wordy = QStringLiteral("send to ") + kFull + QStringLiteral(" please");
  const QString bitcoin = QStringLiteral("1BoatSLRHtKNngkdXEeobR76b53LETtpyT");
  const Edit cases[] = {
      // Every way of entering the address gives that address.
      {"paste with its 0x", "", 0, 0, kFull, 42, kFull, 42},
      {"paste without its 0x", "", 0, 0, kDigits, 40, kFull, 42},
      {"paste over the whole field", "0x1234", 0, 6, kFull, 42, kFull, 42},
      {"paste with its 0x after the field's own", "0x", 2, 2, "0x" + kFull, 44, kFull, 42, true},
      // Only the field's own "0x" goes: one the person entered stays, for
      // the field to say the text is no address.
      {"paste with its 0x after a typed 0x", "0x", 2, 2, "0x" + kFull, 44, "0x" + kFull, 44},
      {"0x pasted in front of the field's own", "0x12", 0, 0, "0x0x12", 2, "0x12", 2, true},
      {"paste with its 0x in front of the field's own", "0x", 0, 0, kFull + "0x", 42, kFull, 42,
       true},
      {"0x pasted in front of a typed 0x", "0x12", 0, 0, "0x0x12", 2, "0x0x12", 2},
      {"a paste that itself begins 0x0x", "", 0, 0, "0x0x" + kDigits, 44, "0x0x" + kDigits, 44},
      {"0x0x pasted after the field's own", "0x", 2, 2, "0x0x0x" + kDigits, 46, "0x0x" + kDigits,
       44, true},
      {"0x0x pasted after a typed 0x", "0x", 2, 2, "0x0x0x" + kDigits, 46, "0x0x0x" + kDigits, 46},
      {"0x0x pasted over the whole field", "0x12", 0, 4, "0x0x" + kDigits, 44, "0x0x" + kDigits,
       44},
      {"a digit typed after a doubled 0x", "0x0x12", 6, 6, "0x0x123", 7, "0x0x123", 7},
      {"a digit typed into the empty field", "", 0, 0, "0", 1, "0x0", 3},
      {"x typed after it", "0x0", 3, 3, "0x0x", 4, "0x", 2, true},
      {"a capital X typed after it", "0x0", 3, 3, "0x0X", 4, "0X", 2, true},
      {"x typed after a typed 0x0", "0x0", 3, 3, "0x0x", 4, "0x0x", 4},
      {"a digit typed over the selected field", "0x12", 0, 4, "a", 1, "0xa", 3},
      {"a digit in the middle", "0x1234", 4, 4, "0x12a34", 5, "0x12a34", 5},
      // Deletions are taken as they are.
      {"backspace over the x", "0x12", 2, 2, "012", 1, "012", 1},
      {"the whole field deleted", "0x12", 0, 4, "", 0, "", 0},
      // Nothing is filtered out, cut away or moved: what is no address stays
      // in view, for the field's message to say why.
      {"x typed at the end", "0x12", 4, 4, "0x12x", 5, "0x12x", 5},
      {"a letter in the middle", "0x1234", 4, 4, "0x12g34", 5, "0x12g34", 5},
      {"a typed blank stays", "0x12", 4, 4, "0x12 ", 5, "0x12 ", 5},
      // An undo that puts back a deleted " b" is no paste: its blank stays,
      // and the two parts are not joined into one address.
      {"an undo putting back a blank and a digit", "0xaaaa", 6, 6, "0xaaaa b", 8, "0xaaaa b", 8},
      {"a word", "", 0, 0, hello, 5, hello, 5},
      {"a word begun with letters that are digits", "", 0, 0, "ace of spades", 13, "ace of spades",
       13},
      {"words around the address", "", 0, 0, wordy, int(wordy.size()), wordy, int(wordy.size())},
      {"one digit more", "", 0, 0, kDigits + "7", 41, kFull + "7", 43},
      {"a scheme in front", "", 0, 0, "ethereum:" + kFull, 51, "ethereum:" + kFull, 51},
      {"another chain's address", "", 0, 0, bitcoin, int(bitcoin.size()), bitcoin,
       int(bitcoin.size())},
      {"a capital 0X is no prefix", "", 0, 0, "0X" + kDigits, 42, "0X" + kDigits, 42},
      {"a line break inside", "", 0, 0, kDigits.left(20) + "\n" + kDigits.mid(20), 41,
       kDigits.left(20) + "\n" + kDigits.mid(20), 41},
  };
  for (const Edit& c : cases) {
    const V before{c.before, c.selectionStart, c.selectionEnd, -1, -1};
    const AddressInput::Result result =
        AddressInput::edit(before, caretAt(c.after, c.afterCaret), c.ownPrefix);
    EXPECT_FALSE(result.refused) << c.what;
    EXPECT_EQ(result.shown.text, c.shown) << c.what;
    EXPECT_EQ(result.shown.selectionBase, c.caret) << c.what;
    EXPECT_EQ(result.shown.selectionExtent, c.caret) << c.what;
  }
}

// Typed key by key, a text shows as it does pasted whole: the "0x" the field
// puts in front of a first digit gives way to a typed "0x", and nothing the
// person typed ever goes ("0x0x" typed once became "0x", two keys lost).
TEST(AddressInputTest, TypingKeyByKeyShowsWhatWasTyped) {
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("0x0000000000000b0b0001"), QStringLiteral("0x0000000000000b0b0001")},
      {QStringLiteral("0000000000000b0b0001"), QStringLiteral("0x0000000000000b0b0001")},
      {QStringLiteral("0x0x0000000000000b0b0001"), QStringLiteral("0x0x0000000000000b0b0001")},
      {QStringLiteral("0x0X0000000000000b0b0001"), QStringLiteral("0x0X0000000000000b0b0001")},
  };
  for (const auto& [typed, shown] : cases) {
    SCOPED_TRACE(typed.toStdString());
    AddressInput::Result field{V::withCaret(QString(), 0)};
    for (const QChar key : typed) {
      const V& value = field.shown;
      const int from = std::min(value.selectionBase, value.selectionExtent);
      const int to = std::max(value.selectionBase, value.selectionExtent);
      field = AddressInput::edit(
          value, caretAt(value.text.left(from) + key + value.text.mid(to), from + 1),
          field.ownPrefix);
    }
    EXPECT_EQ(field.shown.text, shown);
    EXPECT_EQ(field.shown.selectionExtent, shown.size());
    EXPECT_EQ(AddressInput::fromText(typed).shown.text, shown) << "pasted whole";
  }
}

TEST(AddressInputTest, TextThatDrawsAsSomethingElseIsRefusedWhole) {
  const QString zor = QStringLiteral("0001000000000001a2b3");
  const struct {
    const char* what;
    QString pasted;
  } cases[] = {
      {"a right-to-left override and a second line",
       QStringLiteral("0x") + zor + QChar(0x202E) + QStringLiteral("\nfrom your bank")},
      {"a zero-width space inside", zor.left(10) + QChar(0x200B) + zor.mid(10)},
      {"a byte-order mark in front", QChar(0xFEFF) + zor},
      {"an escape sequence", zor + QStringLiteral("\x1b[2K")},
      {"a soft hyphen", zor.left(4) + QChar(0x00AD) + zor.mid(4)},
      {"an isolate around it", QChar(0x2066) + zor + QChar(0x2069)},
      // Characters Unicode says to draw as nothing, though no format
      // character: a variation selector, a Hangul filler, a combining
      // grapheme joiner, one of the supplement's selectors.
      {"a variation selector after it", zor + QChar(0xFE0F)},
      {"a Hangul filler inside", zor.left(6) + QChar(0x3164) + zor.mid(6)},
      {"a combining grapheme joiner", zor.left(3) + QChar(0x034F) + zor.mid(3)},
      {"a supplementary variation selector", zor + QString::fromUcs4(U"\U000E0100", 1)},
  };
  // "12" typed: the "0x" in front is the field's own.
  const V before = caretAt(QStringLiteral("0x12"), 4);
  for (const auto& c : cases) {
    const AddressInput::Result pasted =
        AddressInput::edit(before, caretAt(before.text + c.pasted, int(4 + c.pasted.size())), true);
    EXPECT_TRUE(pasted.refused) << c.what;
    EXPECT_EQ(pasted.shown, before) << c.what << ": the field keeps what it had";
    EXPECT_TRUE(pasted.ownPrefix) << c.what;
    const AddressInput::Result given = AddressInput::fromText(c.pasted);
    EXPECT_TRUE(given.refused) << c.what;
    EXPECT_EQ(given.shown.text, QString()) << c.what;
  }
  // Blanks, tabs and line breaks are visible: they are no reason to refuse.
  EXPECT_FALSE(AddressInput::fromText(QStringLiteral(" \t") + zor + QStringLiteral("\r\n")).refused);
  EXPECT_EQ(AddressInput::fromText(QStringLiteral(" \t") + zor + QStringLiteral("\r\n")).shown.text,
            QStringLiteral("0x") + zor);
}

TEST(AddressInputTest, AGivenTextIsShownAsEnteredIntoTheEmptyField) {
  const std::pair<QString, QString> cases[] = {
      {QString(), QString()},
      {kFull, kFull},
      {kDigits, kFull},
      {QStringLiteral("  ") + kFull + QStringLiteral("\n"), kFull},
      {QStringLiteral("b0b0001"), QStringLiteral("0xb0b0001")},  // never padded
      {QStringLiteral("0x0x") + kDigits, QStringLiteral("0x0x") + kDigits},
      {QStringLiteral("x"), QStringLiteral("x")},
      {QStringLiteral("to ") + kFull, QStringLiteral("to ") + kFull},
  };
  for (const auto& [given, shown] : cases) {
    EXPECT_EQ(AddressInput::fromText(given).shown.text, shown) << given.toStdString();
  }
}

}  // namespace
}  // namespace zw::frame
