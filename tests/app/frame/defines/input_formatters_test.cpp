#include <gtest/gtest.h>

#include "frame/defines/amount_input_formatter.h"
#include "frame/defines/fixed_length_input_formatter.h"

namespace zw::frame {
namespace {

using V = TextEditingValue;

V caretAt(const char* text, int caret) { return V::withCaret(QString::fromUtf8(text), caret); }
V caretAtEnd(const char* text) { return caretAt(text, int(QString::fromUtf8(text).size())); }

// The send sheet's amount format: "#,##0.#########" in English.
AmountInputFormatter amountFormatter() { return AmountInputFormatter(DecimalFormat{}); }

// Types `keys` one at a time at the caret, as a person would.
V typeInto(AmountInputFormatter& formatter, V value, const char* keys) {
  for (const char* k = keys; *k; ++k) {
    V next = value;
    next.text.insert(value.selectionExtent, QLatin1Char(*k));
    next.selectionBase = next.selectionExtent = value.selectionExtent + 1;
    value = formatter.formatEditUpdate(value, next);
  }
  return value;
}

struct TypingCase {
  const char* start;
  int startCaret;
  const char* keys;
  const char* shown;
  int caret;
};

TEST(AmountInputFormatterTest, TypingKeepsTheNumberGroupedAndTheCaretAfterTheSameDigit) {
  const TypingCase cases[] = {
      {"", 0, "1234", "1,234", 5},
      {"1,234", 5, ".", "1,234.", 6},
      {"1,234.", 6, "5", "1,234.5", 7},
      {"1.2", 3, ".", "1.2.", 4},
      {"1.2.", 4, "3", "1.23", 4},
      {"0.123456789", 11, "0", "0.123456789", 11},
      {"1,234", 1, "9", "19,234", 2},
      {"", 0, "007", "7", 1},
      {"", 0, ".", "", 0},
      {"", 0, "1234567", "1,234,567", 9},
      {"999", 3, "9", "9,999", 5},
  };
  for (const auto& c : cases) {
    auto formatter = amountFormatter();
    const V shown = typeInto(formatter, caretAt(c.start, c.startCaret), c.keys);
    EXPECT_EQ(shown.text.toStdString(), c.shown) << c.start << " + " << c.keys;
    EXPECT_EQ(shown.selectionBase, c.caret) << c.start << " + " << c.keys;
    EXPECT_EQ(shown.selectionExtent, c.caret) << c.start << " + " << c.keys;
    EXPECT_EQ(shown.composingStart, -1);
  }
}

struct EditCase {
  const char* before;
  int beforeCaret;
  const char* after;  // the field's text once the edit is made
  int afterCaret;
  const char* shown;
  int caret;
};

TEST(AmountInputFormatterTest, PastesAndDeletionsAreCleanedUp) {
  const EditCase cases[] = {
      {"", 0, "12a34.5b6", 9, "1,234.56", 8},
      {"", 0, "1.2.3", 5, "1.23", 4},
      {"", 0, "1234567890123456789", 19, "123,456,789,012,345,678", 23},
      {"", 0, "0.1234567890", 12, "0.123456789", 11},
      {"0.5", 1, ".5", 0, "5", 0},  // deleting the 0 drops the separator too
      {"5", 1, "", 0, "", 0},
      {"1,234", 2, "1234", 1, "1,234", 1},  // a deleted group separator comes back
      {"1,234,567", 9, "1,234,56", 8, "123,456", 7},
      {"", 0, "-1,5 $", 6, "15", 2},
      {"", 0, "１２", 2, "", 0},  // full-width digits are not digits here
  };
  for (const auto& c : cases) {
    auto formatter = amountFormatter();
    const V shown = formatter.formatEditUpdate(caretAt(c.before, c.beforeCaret),
                                               caretAt(c.after, c.afterCaret));
    EXPECT_EQ(shown.text.toStdString(), c.shown) << c.after;
    EXPECT_EQ(shown.selectionExtent, c.caret) << c.after;
    EXPECT_EQ(shown.selectionBase, c.caret) << c.after;
  }
}

TEST(AmountInputFormatterTest, TheSameTextTwiceInARowIsLeftAsItIs) {
  auto formatter = amountFormatter();
  const V first = formatter.formatEditUpdate(V{}, caretAtEnd("1234"));
  EXPECT_EQ(first.text, QStringLiteral("1,234"));
  // A caret move reports the text handed in last: nothing is reformatted.
  const V moved = caretAt("1234", 2);
  EXPECT_EQ(formatter.formatEditUpdate(first, moved), moved);
}

TEST(AmountInputFormatterTest, OtherSeparatorsAndFractionLimitsAreHonoured) {
  AmountInputFormatter german(DecimalFormat::forLocale(QLocale(QLocale::German), 2));
  EXPECT_EQ(german.formatEditUpdate(V{}, caretAtEnd("1234,567")).text, QStringLiteral("1.234,56"));
  AmountInputFormatter whole(DecimalFormat{QLatin1Char('.'), QLatin1Char(','), 0});
  EXPECT_EQ(whole.formatPattern(QStringLiteral("12.34")), QStringLiteral("12"));
  EXPECT_EQ(whole.formatPattern(QStringLiteral("12.")), QStringLiteral("12."));
}

struct FixedCase {
  const char* typed;
  int caret;
  const char* shown;
  int shownCaret;
};

TEST(FixedLengthInputFormatterTest, AddressFieldsKeepThePrefixAndTwentyHexDigits) {
  const FixedLengthInputFormatter address(QStringLiteral("0x"), 20,
                                          QRegularExpression(QStringLiteral("[0-9a-fA-F]")));
  const FixedCase cases[] = {
      {"0xABCDEFGH", 10, "0xABCDEF", 8},
      {"0x0123456789abcdef0123456789", 28, "0x0123456789abcdef0123", 22},
      {"0xzzzz", 6, "0xzzzz", 6},  // no hex digit at all: left as typed
      {"0xqqqqqqqqqqqqqqqqqqqqqqqq", 26, "0xqqqqqqqqqqqqqqqqqqqq", 22},
      {"abc", 3, "0xabc", 5},  // no prefix typed: it is put back in front
      {"0x12 34-56", 10, "0x123456", 8},
      {"0x", 2, "0x", 2},
      {"", 0, "0x", 2},
      {"0X00aa", 6, "0x00aa", 6},  // a capital X is the prefix too
  };
  for (const auto& c : cases) {
    const V shown = address.formatEditUpdate(V{}, caretAt(c.typed, c.caret));
    EXPECT_EQ(shown.text.toStdString(), c.shown) << c.typed;
    EXPECT_EQ(shown.selectionExtent, c.shownCaret) << c.typed;
    EXPECT_EQ(shown.selectionBase, c.shownCaret) << c.typed;
  }
}

// One edit of an address field: the field before (text and selection), the
// text and caret the edit leaves, and what the formatter shows.
struct AddressEdit {
  const char* what;
  const char* before;
  int selectionStart;
  int selectionEnd;
  const char* after;
  int afterCaret;
  const char* shown;
  int caret;
};

TEST(FixedLengthInputFormatterTest, EveryWayOfEnteringAnAddressGivesThatAddress) {
  const FixedLengthInputFormatter address(QStringLiteral("0x"), 40,
                                          QRegularExpression(QStringLiteral("[0-9a-fA-F]")));
  // 40 digits that begin with 0: a shifted prefix would turn into a digit.
  const char* const full = "0x0368560b38e90b750ec4227afe9d4402cd2b143a";
  const AddressEdit cases[] = {
      {"paste with 0x after the shown 0x", "0x", 2, 2,
       "0x0x0368560b38e90b750ec4227afe9d4402cd2b143a", 44, full, 42},
      {"paste without 0x", "0x", 2, 2, full, 42, full, 42},
      {"paste with a trailing newline", "0x", 2, 2,
       "0x0x0368560b38e90b750ec4227afe9d4402cd2b143a\n", 45, full, 42},
      {"paste with blanks around", "0x", 2, 2,
       "0x 0x0368560b38e90b750ec4227afe9d4402cd2b143a ", 46, full, 42},
      {"paste over the whole field", "0x1234", 0, 6, full, 42, full, 42},
      {"paste over the digits", "0x1234", 2, 6,
       "0x0x0368560b38e90b750ec4227afe9d4402cd2b143a", 44, full, 42},
      {"paste over the shown 0x alone", "0x", 0, 2, full, 42, full, 42},
      {"paste in front of the shown 0x", "0x", 0, 0,
       "0x0368560b38e90b750ec4227afe9d4402cd2b143a0x", 42, full, 42},
      {"paste inside the shown 0x", "0x", 1, 1,
       "00x0368560b38e90b750ec4227afe9d4402cd2b143ax", 43, full, 42},
      {"a digit typed over the selected field", "0x", 0, 2, "0", 1, "0x0", 3},
      {"a digit typed in front of the shown 0x", "0x12", 0, 0, "50x12", 1, "0x512", 3},
      {"x typed after a typed 0", "0x0", 3, 3, "0x0x", 4, "0x", 2},
      {"x typed at the end", "0x12", 4, 4, "0x12x", 5, "0x12", 4},
      {"backspace into the prefix", "0x12", 2, 2, "012", 1, "0x12", 2},
      {"the whole field deleted", "0x12", 0, 4, "", 0, "0x", 2},
      {"a blank typed", "0x12", 4, 4, "0x12 ", 5, "0x12", 4},
      {"a digit in the middle", "0x1234", 4, 4, "0x12a34", 5, "0x12a34", 5},
  };
  for (const auto& c : cases) {
    const V before{QString::fromLatin1(c.before), c.selectionStart, c.selectionEnd, -1, -1};
    const V shown = address.formatEditUpdate(before, caretAt(c.after, c.afterCaret));
    EXPECT_EQ(shown.text.toStdString(), c.shown) << c.what;
    EXPECT_EQ(shown.selectionBase, c.caret) << c.what;
    EXPECT_EQ(shown.selectionExtent, c.caret) << c.what;
  }
}

TEST(FixedLengthInputFormatterTest, TypingAnAddressKeyByKeyAfterTheShownPrefixGivesThatAddress) {
  const FixedLengthInputFormatter address(QStringLiteral("0x"), 20,
                                          QRegularExpression(QStringLiteral("[0-9a-fA-F]")));
  const QString typed = QStringLiteral("0x0000000000000b0b0001");
  for (const int start : {0, 2}) {
    // After Tab the whole "0x" is selected; after a click the caret follows it.
    V value{QStringLiteral("0x"), start, 2, -1, -1};
    for (const QChar key : typed) {
      const int from = std::min(value.selectionBase, value.selectionExtent);
      const int to = std::max(value.selectionBase, value.selectionExtent);
      V next = V::withCaret(value.text.left(from) + key + value.text.mid(to), from + 1);
      value = address.formatEditUpdate(value, next);
    }
    EXPECT_EQ(value.text, typed) << "from " << start;
    EXPECT_EQ(value.selectionExtent, 22) << "from " << start;
  }
}

TEST(FixedLengthInputFormatterTest, ThePrefixIsMatchedAsWrittenNotAsAPattern) {
  const FixedLengthInputFormatter dotted(QStringLiteral("a.b"), 3);
  EXPECT_EQ(dotted.formatEditUpdate(V{}, caretAtEnd("axbcd")).text, QStringLiteral("a.baxb"));
  EXPECT_EQ(dotted.formatEditUpdate(V{}, caretAtEnd("a.bcdef")).text, QStringLiteral("a.bcde"));
}

TEST(FixedLengthInputFormatterTest, ASelectionReachingPastTheCutTextIsPulledBack) {
  const FixedLengthInputFormatter four(QString(), 4);
  const V shown = four.formatEditUpdate(V{}, V{QStringLiteral("abcdefgh"), 2, 8, -1, -1});
  EXPECT_EQ(shown.text, QStringLiteral("abcd"));
  EXPECT_EQ(shown.selectionBase, 2);
  EXPECT_EQ(shown.selectionExtent, 4);
}

}  // namespace
}  // namespace zw::frame
