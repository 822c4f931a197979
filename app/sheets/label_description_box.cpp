/*
 * Places a detail row's value, wrapped and held to the right, in the area DetailRowBox provides.
 */
#include "sheets/label_description_box.h"

#include <QHBoxLayout>

namespace zw::sheets {

LabelDescriptionBox::LabelDescriptionBox(const QString& label, const QString& value,
                                         QWidget* parent)
    : DetailRowBox(label, parent) {
  value_ = new RowText(RowText::Mode::Wrap, 12, this);
  value_->setAlignment(Qt::AlignRight);
  value_->setMaximumWidth(360);
  value_->setText(value);
  auto* line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  // Takes up the width left over once the value reaches its 360 limit.
  line->addStretch(1);
  line->addWidget(value_, 100);
  valueArea()->addLayout(line);
}

}  // namespace zw::sheets
