#pragma once

#include <QString>
#include <string_view>
#include <vector>

namespace zw::sheets {

// The look of a run of text in a long detail row.
struct RichStyle {
  bool bold = false;
  bool underline = false;
  bool italic = false;
  QString color;  // a colour name ("blue"); empty for the text's own colour

  bool operator==(const RichStyle&) const = default;
};

struct RichSpan {
  QString text;
  RichStyle style;

  bool operator==(const RichSpan&) const = default;
};

// Lines of styled text. The styling comes only from this program's own
// mark-up (markup()); text from outside - names, memo fields, addresses -
// goes in through plain() and is kept exactly as it stands, so a "*" in a
// token's name is a star and never turns the rest of the line bold.
class RichText {
 public:
  using Line = std::vector<RichSpan>;

  // Starts a new line in the plain style.
  RichText& newLine();
  // Appends this program's mark-up: "*" switches bold, "_" underline and
  // "/" italic on or off; right after a switch that turns a style on,
  // "{color:name}" colours the text until that style is switched off again.
  // Every other character is text.
  RichText& markup(std::string_view markup);
  // Appends text exactly as it stands, in the style in effect.
  RichText& plain(const QString& text);
  RichText& plain(std::string_view text);
  // Appends the lines of `other` as lines of their own.
  RichText& appendLines(const RichText& other);

  const std::vector<Line>& lines() const { return lines_; }
  bool empty() const { return lines_.empty(); }

  // The text without styles, lines joined by "\n".
  QString toPlainText() const;
  // The lines in mark-up form, joined by "\n": the switches where the style
  // changes, and "\" before every mark-up character of the text itself
  // (*, _, /, ~, \, { and }). For tests and logs; the view draws lines().
  QString toMarkup() const;

  bool operator==(const RichText&) const = default;

 private:
  Line& current();
  void append(const QString& text);

  std::vector<Line> lines_;
  RichStyle style_;
  // The switch that carries the colour: the colour ends when it closes.
  char colorOwner_ = 0;
};

}  // namespace zw::sheets
