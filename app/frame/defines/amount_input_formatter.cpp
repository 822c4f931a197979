/*
 * Turns what was typed into an amount field into a grouped number and finds the caret's new place.
 * An edit passes through filter(), which strips group separators and foreign characters while
 * moving the offsets along, then through formatPattern(), which groups and cuts the digits. Last,
 * the caret is counted forward over the separators that grouping put in. The formatter remembers
 * the text it was last given, so an instance should serve one field.
 */
#include "frame/defines/amount_input_formatter.h"

#include <QStringList>
#include <algorithm>

#include "common/log.h"

namespace zw::frame {
namespace {

// Any 18 digits fit a qint64, whose largest value has 19, so the conversion in formatPattern()
// cannot overflow.
constexpr qsizetype kMaxIntegerDigits = 18;

// Where an offset lands once the characters outside `kept` are removed: the
// number of kept characters before it.
int mapOffset(int offset, const std::vector<std::pair<int, int>>& kept) {
  // A negative offset means that nothing is set, and stays as it is.
  if (offset < 0) return offset;
  int mapped = 0;
  for (const auto& [start, end] : kept) {
    if (offset <= start) break;
    // In "1,234" the kept pieces are [0,1) and [2,5). Offset 3 counts 1 from the first and 1 from
    // the second, so it lands at 2, still behind the digit 2.
    mapped += std::min(offset, end) - start;
  }
  return mapped;
}

std::string listText(const QStringList& parts) {
  return "[" + parts.join(QStringLiteral(", ")).toStdString() + "]";
}

}  // namespace

DecimalFormat DecimalFormat::forLocale(const QLocale& locale, int maxFractionDigits) {
  DecimalFormat format;
  const QString decimal = locale.decimalPoint();
  const QString group = locale.groupSeparator();
  // A separator longer than one QChar cannot be held here, so the struct's default stays in place.
  if (decimal.size() == 1) format.decimalSeparator = decimal.front();
  if (group.size() == 1) format.groupSeparator = group.front();
  format.maxFractionDigits = maxFractionDigits;
  return format;
}

QString DecimalFormat::formatInteger(qint64 value) const {
  const QString digits = QString::number(value);
  QString out;
  out.reserve(digits.size() + digits.size() / 3);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
    out += digits[i];
  }
  return out;
}

// A separator is matched only behind a digit, so filter() makes "5" of ".5", while "1,234.5" falls
// into "1", "234." and "5" and joins to "1234.5".
AmountInputFormatter::AmountInputFormatter(DecimalFormat format)
    : format_(format),
      decimalRegex_(QStringLiteral("[0-9]+([") +
                    QRegularExpression::escape(QString(format.decimalSeparator)) +
                    QStringLiteral("])?")) {}

bool AmountInputFormatter::isUserInput(QChar c) const {
  return c == format_.decimalSeparator || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

TextEditingValue AmountInputFormatter::filter(const TextEditingValue& value) const {
  std::vector<std::pair<int, int>> kept;
  QString text;
  auto matches = decimalRegex_.globalMatch(value.text);
  while (matches.hasNext()) {
    const auto match = matches.next();
    kept.emplace_back(match.capturedStart(), match.capturedEnd());
    text += match.captured();
  }
  return {text, mapOffset(value.selectionBase, kept), mapOffset(value.selectionExtent, kept),
          mapOffset(value.composingStart, kept), mapOffset(value.composingEnd, kept)};
}

QString AmountInputFormatter::formatPattern(const QString& text) const {
  if (text.isEmpty()) return text;
  const QStringList parts = text.split(format_.decimalSeparator);
  logPrint(LogChannel::Main, "decimalSequence : " + listText(parts));

  QString natural = parts.front();
  // Reached when formatPattern() is called directly with a text like ".5", which becomes "0.5".
  if (natural.isEmpty()) natural = QStringLiteral("0");
  if (natural.size() > kMaxIntegerDigits) natural.truncate(kMaxIntegerDigits);
  logPrint(LogChannel::Main, "naturalNum : " + natural.toStdString());

  // Digits behind any further separator join the fraction: "1.2.3" becomes "1.23".
  QString fraction = parts.mid(1).join(QString());
  if (fraction.size() > format_.maxFractionDigits) fraction.truncate(format_.maxFractionDigits);
  logPrint(LogChannel::Main, "factionNum : " + fraction.toStdString());

  bool ok = false;
  const qint64 integer = natural.toLongLong(&ok);
  QString result = format_.formatInteger(ok ? integer : 0);
  if (!fraction.isEmpty()) result += format_.decimalSeparator + fraction;
  logPrint(LogChannel::Main, "result : " + result.toStdString());

  // Splitting "12." leaves an empty fraction, so the separator just typed has to be put back or
  // the user could never get past it.
  if (text.endsWith(format_.decimalSeparator)) result += format_.decimalSeparator;
  return result;
}

TextEditingValue AmountInputFormatter::formatEditUpdate(
    [[maybe_unused]] const TextEditingValue& oldValue, const TextEditingValue& newValue) {
  if (lastValue_ && lastValue_->text == newValue.text) return newValue;
  lastValue_ = newValue;

  const TextEditingValue filtered = filter(newValue);
  const QString formatted = formatPattern(filtered.text);
  // Without a selection the caret counts as standing at the end of the text.
  const int filteredCaret =
      filtered.selectionExtent < 0 ? int(filtered.text.size()) : filtered.selectionExtent;

  int inputs = 0;
  int inserted = 0;
  // Walks the result until as many typed characters have passed as stood before the caret. For
  // "1234" with the caret at 4, "1,234" passes one group separator, so the caret becomes 5; with
  // the caret at 1 the walk stops before it.
  for (qsizetype i = 0; inputs < filteredCaret && i < formatted.size(); ++i) {
    if (isUserInput(formatted[i])) {
      ++inputs;
    } else {
      ++inserted;
    }
  }
  // Leading zeros vanish in the conversion, so the sum can overshoot: "007" with the caret at 3
  // becomes "7", and the caret is held at 1.
  int caret = std::min(filteredCaret + inserted, int(formatted.size()));
  if (caret > 0 && !isUserInput(formatted[caret - 1])) --caret;

  return TextEditingValue::withCaret(formatted, caret);
}

}  // namespace zw::frame
