#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "screen/wallet/sheets/send_controller.h"

namespace zw::sheets {

// The send summary's content: the message, then from, to, amount and fee,
// and "ok". Closing it in any way leads on to the password.
class GasDisplayBottomWidget : public QWidget {
  Q_OBJECT

 public:
  explicit GasDisplayBottomWidget(const SendSummary& summary, QWidget* parent = nullptr);

  // The value column, top to bottom: from, to, amount, fee.
  const std::vector<QLabel*>& values() const { return values_; }
  QPushButton* okButton() const { return ok_; }

 signals:
  void confirmed();

 private:
  std::vector<QLabel*> values_;
  QPushButton* ok_;
};

}  // namespace zw::sheets
