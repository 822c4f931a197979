#pragma once

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "sheets/receive_controller.h"

namespace zw::sheets {

// The receive sheet's content: the QR code of the bare address (dark on
// white in a light box at most 140 square), the address as text, the copy
// control and the share button.
class ReceiveBottomWidget : public QWidget {
  Q_OBJECT

 public:
  explicit ReceiveBottomWidget(ReceiveController* controller, QWidget* parent = nullptr);

  ReceiveController* controller() const { return controller_; }
  QLabel* qrLabel() const { return qr_; }
  QLabel* addressLabel() const { return address_; }
  QToolButton* copyButton() const { return copy_; }
  QPushButton* shareButton() const { return share_; }

 private:
  ReceiveController* controller_;
  QLabel* qr_;
  QLabel* address_;
  QToolButton* copy_;
  QPushButton* share_;
};

}  // namespace zw::sheets
