#pragma once

#include <QColor>
#include <QWidget>

namespace zw::sheets {

// Text of a detail row drawn as plain text (never mark-up): a label on one
// line that shrinks to fit rather than wrap, or a value that wraps anywhere
// (addresses and hashes have no blanks), at most `maxLines` lines with the
// end of the last one fading out, or every line while expanded.
class RowText : public QWidget {
  Q_OBJECT

 public:
  enum class Mode { ShrinkToOneLine, Wrap };

  RowText(Mode mode, int pixelSize, QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  void setColor(const QColor& color);
  void setBold(bool bold);
  void setAlignment(Qt::Alignment alignment);
  void setMaxLines(int lines);
  // Shows every line; collapsed rows show at most maxLines.
  void setExpanded(bool expanded);
  bool expanded() const { return expanded_; }
  // Whether part of the text is hidden at the current width.
  bool elided() const;
  // Draws a bullet before the text (label lines).
  void setBullet(bool bullet) { bullet_ = bullet; }

  bool hasHeightForWidth() const override { return mode_ == Mode::Wrap; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QFont textFont() const;
  // The text broken into lines that fit `width`, as drawn.
  QStringList linesFor(int width) const;
  QStringList wrappedLines(int width) const;
  // The same, each line filled as far as it goes.
  QStringList layoutLines(int width) const;
  QStringList layoutOf(const QString& text, int width) const;
  int shownLines(int width) const;

  Mode mode_;
  int pixelSize_;
  QString text_;
  QColor color_;
  bool bold_ = false;
  bool bullet_ = false;
  bool expanded_ = false;
  int maxLines_ = 2;
  Qt::Alignment alignment_ = Qt::AlignLeft;
  mutable int linesWidth_ = -1;  // the width lines_ were made for; -1 when none
  mutable QStringList lines_;
};

}  // namespace zw::sheets
