#pragma once

#include <QIcon>
#include <QToolButton>
#include <functional>

#include "sheets/detail_row_box.h"

namespace zw::sheets {

// A label, its value and a square button at the end of the value's line that
// hands `data` to the action; without an action the button does nothing.
class LabelDescriptionWithButtonBox : public DetailRowBox {
  Q_OBJECT

 public:
  using Action = std::function<void(const QString&)>;

  LabelDescriptionWithButtonBox(const QString& label, const QString& value, const QIcon& icon,
                                QString data, Action action, QWidget* parent = nullptr);

  RowText* valueText() const { return value_; }
  QToolButton* button() const { return button_; }

 protected:
  void showSelected(bool selected) override { value_->setExpanded(selected); }

 private:
  RowText* value_;
  QToolButton* button_;
  QString data_;
  Action action_;
};

}  // namespace zw::sheets
