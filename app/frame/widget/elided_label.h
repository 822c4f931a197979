#pragma once

#include <QLabel>

namespace zw::frame {

// A one-line label that cuts its text with "…" when it is wider than the
// room its layout gives it, instead of widening that layout. For texts
// without a bound on their length, such as a wallet's name: a long one, with
// no blank to wrap at, pushed the balances beside it out of the window. The
// whole text is its tooltip and its accessible name while it is cut. Plain
// text only, drawn on one line (oneLine).
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // Use this, not QLabel::setText: what the label shows is made from it.
  void setFullText(const QString& text);
  const QString& fullText() const { return full_; }
  bool isCut() const { return text() != line_; }

  // As wide as the whole text; it gives way down to the width of "…".
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QSize sizeFor(const QString& text) const;
  void elide();

  QString full_;
  QString line_;  // oneLine(full_)
};

// `text` as one line shows it: a name from outside may hold a line break,
// another control character or a mark that reorders what follows, which a
// one-line label would draw as a second line, as nothing, or as other text.
// Each is written out as the log writes it ("\n", "\t", "\u202e",
// Utf8Text::escaped), so that the line stays one and shows what is there:
// the fonts the wallet ships have no pictures of control characters.
QString oneLine(const QString& text);

// At most `characters` characters of `text`, the last of them "…" when it
// is cut; a character written in two UTF-16 units is never split. For a
// name from outside inside a sentence or a list entry, where no label cuts
// it to the room there is.
QString cutToLength(const QString& text, qsizetype characters);

}  // namespace zw::frame
