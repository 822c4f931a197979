/*
 * Lays out the send sheet and ties it to its controller, which holds the state. Edits and choices
 * go to the controller; its changed signal comes back to showState(), which redraws the account
 * list, balances, error, fees and send button. The recipient and amount fields are left out of
 * that redraw and are refilled only on fieldsFilled, so a redraw does not disturb what is being
 * typed.
 */
#include "screen/wallet/sheets/send_bottom_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "defines/amount_input_formatter.h"
#include "defines/app_colors.h"
#include "defines/decimal_pattern.h"
#include "defines/fixed_length_input_formatter.h"
#include "defines/translations.h"
#include "network/config/configuration.h"
#include "screen/wallet/sheets/fee_display.h"
#include "widget/glyph.h"
#include "widget/line_edit_formatter.h"

namespace zw::sheets {
namespace {

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A coin without a symbol gives an empty text.
QString symbolOf(const data::CoinServiceInfo& coin) {
  return QString::fromStdString(coin.dappSymbol.value_or(""));
}

}  // namespace

// The order matters: the controls are made first, then connected, then drawn once from the
// controller's present state, and only then does loading start, so that its signals find a
// finished sheet. The controller becomes a child of this widget and is deleted with it.
SendBottomWidget::SendBottomWidget(SendController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  controller_->setParent(this);
  setMinimumWidth(288);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(8);
  table->setVerticalSpacing(10);
  table->setColumnStretch(0, 80);
  table->setColumnStretch(1, 320);
  int row = 0;
  // Captures `row` by reference and moves it on, so rows appear in the order of the calls, with
  // the label in column 0 and the value layout in column 1.
  const auto addRow = [&](const char* key, QLayout* value) {
    auto* label = plainLabel(frame::tr_(key), this);
    label->setWordWrap(true);
    table->addWidget(label, row, 0, Qt::AlignTop);
    table->addLayout(value, row, 1);
    ++row;
  };
  const std::string coinId = controller_->coin().currencyId.value_or("");

  auto* accountLine = new QHBoxLayout;
  account_ = new QComboBox(this);
  account_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  account_->setMinimumContentsLength(12);
  accountLine->addWidget(account_, 1);
  addRow("wallet_send_account_address", accountLine);

  auto* balanceColumn = new QVBoxLayout;
  auto* balanceLine = new QHBoxLayout;
  balance_ = plainLabel(QString(), this);
  QFont bold = balance_->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  balance_->setFont(bold);
  balanceLine->addWidget(balance_, 1);
  sendAll_ = new QPushButton(frame::tr_("wallet_send_send_all"), this);
  // A developer's shortcut, for the zorvane coin only.
  sendAll_->setVisible(config::isDebugMode() && coinId == "000000000001");
  balanceLine->addWidget(sendAll_);
  balanceColumn->addLayout(balanceLine);
  networkBalance_ = plainLabel(QString(), this);
  // When the coin sent is the network's own coin, this second balance would repeat the first, so
  // it is hidden.
  networkBalance_->setVisible(!controller_->isNetworkCoin());
  balanceColumn->addWidget(networkBalance_);
  addRow("wallet_send_account_balance", balanceColumn);

  auto* recipientColumn = new QVBoxLayout;
  recipient_ = new QLineEdit(this);
  recipient_->setObjectName(QStringLiteral("recipientField"));
  // The prefix stands from the start, so what is typed goes after it.
  recipient_->setText(controller_->recipientText().isEmpty() ? QStringLiteral("0x")
                                                             : controller_->recipientText());
  // A coin for which SendRules gives no digit count gets no formatter and leaves the field free.
  if (const auto digits = SendRules::addressDigits(coinId)) {
    frame::LineEditFormatter::attach(
        recipient_,
        frame::FixedLengthInputFormatter(QStringLiteral("0x"), *digits,
                                         QRegularExpression(QStringLiteral("[0-9a-fA-F]"))));
  }
  recipientColumn->addWidget(recipient_);
  recipientError_ = plainLabel(frame::tr_("wallet_send_recipient_address_error"), this);
  recipientError_->setWordWrap(true);
  recipientError_->setStyleSheet(
      QStringLiteral("color: %1;").arg(QColor::fromRgb(frame::AppColors::colorBrinkPink).name()));
  recipientError_->hide();
  recipientColumn->addWidget(recipientError_);
  addRow("wallet_send_recipient_address", recipientColumn);

  auto* amountLine = new QHBoxLayout;
  amount_ = new QLineEdit(this);
  amount_->setObjectName(QStringLiteral("amountField"));
  amount_->setText(controller_->amountText());
  // The formatter uses the nine-digit format in which the controller later reads the amount text.
  frame::LineEditFormatter::attach(
      amount_, frame::AmountInputFormatter(frame::DecimalPattern::current(9).format()));
  amountLine->addWidget(amount_, 1);
  amountLine->addWidget(plainLabel(symbolOf(controller_->coin()), this));
  addRow("wallet_send_amount", amountLine);

  auto* feeColumn = new QVBoxLayout;
  auto* feeHead = new QHBoxLayout;
  feeHead->addStretch(1);
  refresh_ = new QToolButton(this);
  refresh_->setAutoRaise(true);
  refresh_->setToolTip(frame::tr_("wallet_send_estimate_fee"));
  refresh_->setIcon(frame::glyphIcon(frame::Glyph::Refresh, palette().color(QPalette::WindowText)));
  feeHead->addWidget(refresh_);
  feeColumn->addLayout(feeHead);
  fee_ = new QComboBox(this);
  fee_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  fee_->setMinimumContentsLength(12);
  feeColumn->addWidget(fee_);
  addRow("wallet_send_estimate_fee", feeColumn);
  column->addLayout(table);

  send_ = new QPushButton(frame::tr_("send"), this);
  send_->setObjectName(QStringLiteral("sendButton"));
  send_->setFixedHeight(36);
  send_->setDefault(true);
  column->addWidget(send_);

  // Connected only after the initial texts were set, so the "0x" put into an empty field does not
  // reach the controller: its recipient text stays empty until the first edit.
  connect(recipient_, &QLineEdit::textChanged, controller_, &SendController::setRecipientText);
  connect(recipient_, &QLineEdit::returnPressed, amount_, qOverload<>(&QWidget::setFocus));
  connect(amount_, &QLineEdit::textChanged, controller_, &SendController::setAmountText);
  // activated comes only from a choice the user makes, not from setCurrentIndex(), so rebuilding a
  // list never selects an account or a fee by itself.
  connect(account_, &QComboBox::activated, this,
          [this](int index) { controller_->selectKeystore(index); });
  connect(fee_, &QComboBox::activated, controller_, &SendController::selectFee);
  connect(refresh_, &QToolButton::clicked, this, [this] { controller_->refresh(); });
  connect(sendAll_, &QPushButton::clicked, this, [this] { controller_->sendAll(); });
  // sendProcess() checks checkSend() again, so a click that arrives when sending is not possible
  // has no effect.
  connect(send_, &QPushButton::clicked, this, [this] {
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    controller_->sendProcess();
  });
  connect(controller_, &SendController::changed, this, &SendBottomWidget::showState);
  // The controller emits this before changed, so the fields already hold the new text when the
  // rest of the sheet is redrawn. The blockers end with the lambda, and typing is reported again
  // after that.
  connect(controller_, &SendController::fieldsFilled, this, [this] {
    // Text the program fills is taken as it is, not passed through the
    // formatters, and not echoed back to the controller.
    const QSignalBlocker quietRecipient(recipient_);
    const QSignalBlocker quietAmount(amount_);
    recipient_->setText(controller_->recipientText());
    amount_->setText(controller_->amountText());
  });

  showState();
  controller_->start();
}

// Redraws everything but the two text fields. `showing_` makes a nested call return at once,
// should an update in here lead back to this method.
void SendBottomWidget::showState() {
  if (showing_) return;
  showing_ = true;
  const frame::DecimalPattern pattern = frame::DecimalPattern::current(3);
  {
    const QSignalBlocker quiet(account_);
    account_->clear();
    const auto& keystores = controller_->keystores();
    for (const keystore::Keystore& keystore : keystores) {
      account_->addItem(QString::fromStdString(keystore.name) + QStringLiteral("  ") +
                        controller_->addressOf(keystore));
    }
    // Before the keystores are loaded, or when none is stored, the box still shows the address of
    // the keystore the controller holds. The index is then -1, and the max() below turns it into
    // 0, which is that one item.
    if (keystores.empty()) {
      account_->addItem(controller_->addressOf(controller_->selectedKeystore()));
    }
    account_->setCurrentIndex(std::max(0, controller_->selectedKeystoreIndex()));
  }
  // A balance row without a value is shown as zero.
  balance_->setText(pattern.formatDouble(controller_->coinBalance().balance.value_or(0.0)) +
                    QLatin1Char(' ') + symbolOf(controller_->coin()));
  networkBalance_->setText(
      pattern.formatDouble(controller_->networkBalance().balance.value_or(0.0)) + QLatin1Char(' ') +
      symbolOf(controller_->networkCoin()));
  // The label's text was set when it was made, so only its visibility follows the controller.
  recipientError_->setVisible(!controller_->recipientErrorKey().isEmpty());
  showFees();
  send_->setEnabled(controller_->checkSend());
  showing_ = false;
}

// Items are added in the order of the options, so an item's index is the one selectFee() expects.
// A choice makes the controller emit changed, which rebuilds this list; the selected index kept in
// the fee options brings the choice back.
void SendBottomWidget::showFees() {
  const QSignalBlocker quiet(fee_);
  fee_->clear();
  const std::string coinId = controller_->coin().currencyId.value_or("");
  const FeeOptions& fees = controller_->fees();
  for (const FeeEstimateInfo& option : fees.options) {
    // Each option is priced with the same gas limit; the options differ in their price for a unit
    // of gas and in their waiting time.
    const FeeDisplay display = FeeDisplay::of(coinId, option, fees.gasLimit);
    fee_->addItem(display.label + QStringLiteral(" — ") + display.line());
  }
  if (fees.selected) fee_->setCurrentIndex(static_cast<int>(*fees.selected));
}

}  // namespace zw::sheets
