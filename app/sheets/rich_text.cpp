/*
 * Builds lines of styled spans and writes them out as plain text or mark-up. markup() and plain()
 * both go through append(), which uses style_ as it stands at that moment; markup() switches
 * styles, while newLine() and appendLines() put style_ back to plain. toMarkup() walks the spans
 * and writes the switches between neighbouring styles.
 */
#include "sheets/rich_text.h"

#include <QStringList>

namespace zw::sheets {
namespace {

bool& flagOf(RichStyle& style, char mark) {
  if (mark == '*') return style.bold;
  if (mark == '_') return style.underline;
  return style.italic;
}

// The switches that take `from` to `to`: closing ones first, innermost
// first, then opening ones with the colour after the first of them.
QString transition(const RichStyle& from, const RichStyle& to) {
  QString out;
  if (from.italic && !to.italic) out += QLatin1Char('/');
  if (from.underline && !to.underline) out += QLatin1Char('_');
  if (from.bold && !to.bold) out += QLatin1Char('*');
  // Marks where the opening switches begin. From plain to bold, underlined and blue, out is "*_"
  // and opening is 0, so the colour goes in at 1: "*{color:blue}_". With no opening switch it goes
  // at the end.
  const qsizetype opening = out.size();
  if (!from.bold && to.bold) out += QLatin1Char('*');
  if (!from.underline && to.underline) out += QLatin1Char('_');
  if (!from.italic && to.italic) out += QLatin1Char('/');
  if (!to.color.isEmpty() && to.color != from.color) {
    out.insert(out.size() > opening ? opening + 1 : out.size(),
               QStringLiteral("{color:") + to.color + QLatin1Char('}'));
  }
  return out;
}

QString escaped(const QString& text) {
  static const QString kMarks = QStringLiteral("*_/~\\{}");
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    if (kMarks.contains(c)) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

}  // namespace

RichText& RichText::newLine() {
  lines_.emplace_back();
  style_ = RichStyle{};
  colorOwner_ = 0;
  return *this;
}

RichText::Line& RichText::current() {
  if (lines_.empty()) lines_.emplace_back();
  return lines_.back();
}

void RichText::append(const QString& text) {
  // Called before the empty test, so appending an empty text still creates the first line.
  Line& line = current();
  if (text.isEmpty()) return;
  if (!line.empty() && line.back().style == style_) {
    line.back().text += text;
  } else {
    line.push_back({text, style_});
  }
}

RichText& RichText::markup(std::string_view markup) {
  QString run;
  for (size_t i = 0; i < markup.size(); ++i) {
    const char c = markup[i];
    if (c != '*' && c != '_' && c != '/') {
      run += QLatin1Char(c);
      continue;
    }
    // The run is stored before the flag flips, so it keeps the style it was read in.
    append(run);
    run.clear();
    bool& flag = flagOf(style_, c);
    flag = !flag;
    if (!flag && colorOwner_ == c) {
      style_.color.clear();
      colorOwner_ = 0;
    }
    if (flag && i + 1 < markup.size() && markup[i + 1] == '{') {
      const size_t close = markup.find('}', i + 1);
      // Without a closing brace, close is npos and the length is huge; substr() cuts it to the
      // end, and the test below leaves the brace as text.
      const std::string_view group = markup.substr(i + 2, close - i - 2);
      constexpr std::string_view kColor = "color:";
      if (close != std::string_view::npos && group.starts_with(kColor)) {
        const std::string_view name = group.substr(kColor.size());
        style_.color = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        colorOwner_ = c;
        i = close;
      }
    }
  }
  append(run);
  return *this;
}

RichText& RichText::plain(const QString& text) {
  append(text);
  return *this;
}

RichText& RichText::plain(std::string_view text) {
  return plain(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

RichText& RichText::appendLines(const RichText& other) {
  // Later text without newLine() joins the last line, in the plain style.
  lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
  style_ = RichStyle{};
  colorOwner_ = 0;
  return *this;
}

QString RichText::toPlainText() const {
  QStringList out;
  for (const Line& line : lines_) {
    QString text;
    for (const RichSpan& span : line) text += span.text;
    out << text;
  }
  return out.join(QLatin1Char('\n'));
}

QString RichText::toMarkup() const {
  QStringList out;
  for (const Line& line : lines_) {
    QString text;
    RichStyle style;
    for (const RichSpan& span : line) {
      text += transition(style, span.style) + escaped(span.text);
      style = span.style;
    }
    // Closes what is still open, so each line stands on its own, just as style starts plain for
    // each.
    text += transition(style, RichStyle{});
    out << text;
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace zw::sheets
