#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include "frame/widget/address_field.h"
#include "frame/widget/selectable_text.h"
#include "sheets/send_controller.h"
#include "sheets/two_line_combo_box.h"

namespace zw::sheets {

// The send sheet's content: the account, its balances, the recipient and
// amount fields with what keeps each from being sent, the fee row with its
// refresh control, and "send"; once the transaction went out, its outcome
// (the whole hash, to copy or open in the explorer) in their place. It draws
// the controller's state and hands every edit and click to it.
class SendBottomWidget : public QWidget {
  Q_OBJECT

 public:
  // Takes `controller` as a child and starts its loading.
  explicit SendBottomWidget(SendController* controller, QWidget* parent = nullptr);

  SendController* controller() const { return controller_; }
  TwoLineComboBox* accountBox() const { return account_; }
  // The chosen account's whole address on the coin's chain.
  frame::SelectableText* accountAddress() const { return accountAddress_; }
  QLabel* balanceLabel() const { return balance_; }
  QLabel* networkBalanceLabel() const { return networkBalance_; }
  QPushButton* sendAllButton() const { return sendAll_; }
  frame::AddressField* recipientField() const { return recipient_; }
  QLabel* recipientError() const { return recipientError_; }
  QLineEdit* amountField() const { return amount_; }
  // What keeps the amount from being sent; hidden when nothing does.
  QLabel* amountMessage() const { return amountMessage_; }
  TwoLineComboBox* feeBox() const { return fee_; }
  // The chosen option's fee in the display unit and its expected time.
  QLabel* feeDetail() const { return feeDetail_; }
  QToolButton* refreshButton() const { return refresh_; }
  QPushButton* sendButton() const { return send_; }

  // The outcome, shown once the transaction went out.
  bool showsOutcome() const { return outcome_->isVisibleTo(this); }
  QLabel* outcomeHeading() const { return heading_; }
  frame::SelectableText* hashText() const { return hash_; }
  QPushButton* copyButton() const { return copy_; }
  QPushButton* explorerButton() const { return explorer_; }
  QPushButton* doneButton() const { return done_; }

 signals:
  // The person is done with the outcome.
  void finished();

 private:
  QWidget* buildForm();
  QWidget* buildOutcome();
  void showState();
  void showFees();
  void showOutcome();
  QCoro::Task<void> send();

  SendController* controller_;
  QWidget* form_;
  TwoLineComboBox* account_;
  frame::SelectableText* accountAddress_;
  QLabel* balance_;
  QLabel* networkBalance_;
  QPushButton* sendAll_;
  frame::AddressField* recipient_;
  QLabel* recipientError_;
  QLineEdit* amount_;
  QLabel* amountMessage_;
  TwoLineComboBox* fee_;
  QLabel* feeDetail_;
  QToolButton* refresh_;
  QPushButton* send_;
  QWidget* outcome_;
  QLabel* heading_;
  frame::SelectableText* hash_;
  QPushButton* copy_;
  QPushButton* explorer_;
  QPushButton* done_;
  bool showing_ = false;
};

}  // namespace zw::sheets
