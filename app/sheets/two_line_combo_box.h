#pragma once

#include <QComboBox>

namespace zw::sheets {

// A choice whose options read on two lines, such as the send sheet's fee
// options (label and fee, then the fee in the display unit and the time) and
// accounts (name, then address). The box shows an option's first line; its
// list shows both, bold first, wrapped to the box's width rather than
// widening it, and opens inside the window rather than past its edges.
class TwoLineComboBox : public QComboBox {
  Q_OBJECT

 public:
  // The second line of an option in the list (item data).
  static constexpr int kDetailRole = Qt::UserRole + 1;

  explicit TwoLineComboBox(QWidget* parent = nullptr);

  void showPopup() override;
};

}  // namespace zw::sheets
