#pragma once

#include <QFrame>
#include <QVBoxLayout>

#include "sheets/row_text.h"

namespace zw::sheets {

// What the three detail rows share: the margin, the label line (a bullet
// and the label, shrunk to fit one line) and selection. A row is selected by
// a click, or by Enter or Space while it has the focus; a selected row shows
// its value whole.
class DetailRowBox : public QFrame {
  Q_OBJECT

 public:
  explicit DetailRowBox(const QString& label, QWidget* parent = nullptr);

  RowText* labelText() const { return label_; }
  bool selected() const { return selected_; }
  void setSelected(bool selected);

 signals:
  void selectedChanged(bool selected);

 protected:
  // Where a row puts its value, below the label, with the side spacing.
  QVBoxLayout* valueArea() const { return values_; }
  virtual void showSelected(bool selected) { Q_UNUSED(selected); }

  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  RowText* label_;
  QVBoxLayout* values_;
  bool selected_ = false;
};

}  // namespace zw::sheets
