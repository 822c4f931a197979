/*
 * Builds a detail row whose value is right-aligned text followed by an icon button. The layout
 * goes into the base row's value area, and a click passes the stored string to the stored action.
 */
#include "sheets/label_description_with_button_box.h"

#include <QHBoxLayout>

#include "frame/widget/theme.h"
#include "sheets/sheet_glyph.h"

namespace zw::sheets {

LabelDescriptionWithButtonBox::LabelDescriptionWithButtonBox(const QString& label,
                                                             const QString& value,
                                                             const QIcon& icon, QString data,
                                                             Action action, QWidget* parent)
    : DetailRowBox(label, parent), data_(std::move(data)), action_(std::move(action)) {
  auto* line = new QHBoxLayout;
  line->setContentsMargins(0, 0, 0, 0);
  // The stretch factors are 1 here and 100 for the value, so spare width goes almost wholly to the
  // text until it reaches 320 pixels; this stretch takes what is left and keeps both at the right.
  line->addStretch(1);
  value_ = new RowText(RowText::Mode::Wrap, 12, this);
  value_->setAlignment(Qt::AlignRight);
  value_->setMaximumWidth(320);
  value_->setText(value);
  line->addWidget(value_, 100);
  button_ = new QToolButton(this);
  button_->setFixedSize(24, 24);
  button_->setIcon(icon);
  button_->setIconSize(QSize(16, 16));
  button_->setAutoRaise(true);
  // Rows are made anew when the look changes: the ring takes the look's colour.
  button_->setStyleSheet(glyphButtonStyle(QColor::fromRgba(frame::Theme::colorsAt(*this).focus)));
  line->addWidget(button_, 0, Qt::AlignTop);
  valueArea()->addLayout(line);
  connect(button_, &QToolButton::clicked, this, [this] {
    if (action_) action_(data_);
  });
}

}  // namespace zw::sheets
