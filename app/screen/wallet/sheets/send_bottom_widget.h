#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "screen/wallet/sheets/send_controller.h"

namespace zw::sheets {

// The send sheet's content: the account, its balances, the recipient and
// amount fields, the fee row with its refresh control, and "send". It draws
// the controller's state and hands every edit and click to it.
class SendBottomWidget : public QWidget {
  Q_OBJECT

 public:
  // Takes `controller` as a child and starts its loading.
  explicit SendBottomWidget(SendController* controller, QWidget* parent = nullptr);

  SendController* controller() const { return controller_; }
  QComboBox* accountBox() const { return account_; }
  QLabel* balanceLabel() const { return balance_; }
  QLabel* networkBalanceLabel() const { return networkBalance_; }
  QPushButton* sendAllButton() const { return sendAll_; }
  QLineEdit* recipientField() const { return recipient_; }
  QLabel* recipientError() const { return recipientError_; }
  QLineEdit* amountField() const { return amount_; }
  QComboBox* feeBox() const { return fee_; }
  QToolButton* refreshButton() const { return refresh_; }
  QPushButton* sendButton() const { return send_; }

 private:
  void showState();
  void showFees();

  SendController* controller_;
  QComboBox* account_;
  QLabel* balance_;
  QLabel* networkBalance_;
  QPushButton* sendAll_;
  QLineEdit* recipient_;
  QLabel* recipientError_;
  QLineEdit* amount_;
  QComboBox* fee_;
  QToolButton* refresh_;
  QPushButton* send_;
  bool showing_ = false;
};

}  // namespace zw::sheets
