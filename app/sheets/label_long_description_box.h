#pragma once

#include "sheets/detail_row_box.h"
#include "sheets/rich_text.h"
#include "sheets/rich_text_view.h"

namespace zw::sheets {

// A label and a long styled text below it across the full width, every line
// shown.
class LabelLongDescriptionBox : public DetailRowBox {
  Q_OBJECT

 public:
  LabelLongDescriptionBox(const QString& label, const RichText& text, const QColor& color,
                          QWidget* parent = nullptr);

  RichTextView* view() const { return view_; }
  void setText(const RichText& text);

 private:
  RichTextView* view_;
  QColor color_;
};

}  // namespace zw::sheets
