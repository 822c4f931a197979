/*
 * Puts a styled text into a detail row's value area and can replace it later.
 */
#include "sheets/label_long_description_box.h"

namespace zw::sheets {

LabelLongDescriptionBox::LabelLongDescriptionBox(const QString& label, const RichText& text,
                                                 const QColor& color, QWidget* parent)
    : DetailRowBox(label, parent), color_(color) {
  view_ = new RichTextView(this);
  view_->setRichText(text, 12, color_);
  valueArea()->addWidget(view_);
}

// Size 12 and the colour given at construction are passed again with the new text.
void LabelLongDescriptionBox::setText(const RichText& text) {
  view_->setRichText(text, 12, color_);
}

}  // namespace zw::sheets
