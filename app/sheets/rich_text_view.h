#pragma once

#include <QTextBrowser>

#include "sheets/rich_text.h"

namespace zw::sheets {

// Shows RichText lines: bold, underlined, italic and coloured runs, the text
// of every run inserted as plain text, so nothing in it is read as mark-up or
// HTML. Selectable, as tall as its text, without scroll bars of its own.
class RichTextView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit RichTextView(QWidget* parent = nullptr);

  void setRichText(const RichText& text, int pixelSize, const QColor& color);

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // As tall as the text at the current width.
  void fitHeight();

  mutable int heightWidth_ = -1;  // the width height_ was laid out for; -1 when none
  mutable int height_ = 0;
};

}  // namespace zw::sheets
