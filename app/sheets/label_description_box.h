#pragma once

#include "sheets/detail_row_box.h"

namespace zw::sheets {

// A label and its value, the value right-aligned at size 12, at most two
// lines (whole while the row is selected), in the body text's colour or the
// given one.
class LabelDescriptionBox : public DetailRowBox {
  Q_OBJECT

 public:
  LabelDescriptionBox(const QString& label, const QString& value, QWidget* parent = nullptr);

  RowText* valueText() const { return value_; }

 protected:
  void showSelected(bool selected) override { value_->setExpanded(selected); }

 private:
  RowText* value_;
};

}  // namespace zw::sheets
