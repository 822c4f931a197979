#include "sheets/send_bottom_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <limits>

#include "frame/defines/app_colors.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "frame/defines/visible_text_validator.h"
#include "frame/widget/detach.h"
#include "frame/widget/elided_label.h"
#include "frame/widget/glyph.h"
#include "network/config/configuration.h"
#include "sheets/fee_display.h"

namespace zw::sheets {
namespace {

// Characters of a wallet's name among the sending wallets.
constexpr qsizetype kLongestName = 40;

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

// A line under a field that says what keeps it from being sent.
QLabel* messageLabel(QWidget* parent) {
  auto* label = plainLabel(QString(), parent);
  label->setWordWrap(true);
  label->hide();
  return label;
}

QString symbolOf(const data::CoinServiceInfo& coin) {
  return QString::fromStdString(coin.dappSymbol.value_or(""));
}

QString colorRule(QRgb color) {
  return QStringLiteral("color: %1;").arg(QColor::fromRgba(color).name(QColor::HexArgb));
}

}  // namespace

SendBottomWidget::SendBottomWidget(SendController* controller, QWidget* parent)
    : QWidget(parent), controller_(controller) {
  controller_->setParent(this);
  setMinimumWidth(288);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  form_ = buildForm();
  outcome_ = buildOutcome();
  outcome_->hide();
  column->addWidget(form_);
  column->addWidget(outcome_);

  // The fields' texts as they show once an edit is taken: the address
  // field's text changes on the way, and back when an edit is refused.
  connect(recipient_, &frame::AddressField::edited, this,
          [this] { controller_->setRecipientText(recipient_->text()); });
  connect(recipient_, &frame::AddressField::refused, controller_,
          &SendController::recipientRefused);
  connect(recipient_, &frame::AddressField::submitted, amount_, qOverload<>(&QWidget::setFocus));
  // A line edit refuses an edit without a change of text, and tells each
  // edit it takes, the same amount pasted over itself too.
  connect(amount_, &QLineEdit::textChanged, this,
          [this] { controller_->setAmountText(amount_->text()); });
  connect(amount_, &QLineEdit::inputRejected, controller_, &SendController::amountRefused);
  connect(account_, &QComboBox::activated, this, [this](int index) {
    frame::detach(controller_->selectKeystore(index), "send_bottom_widget: selectKeystore");
  });
  connect(fee_, &QComboBox::activated, controller_, &SendController::selectFee);
  connect(refresh_, &QToolButton::clicked, this,
          [this] { frame::detach(controller_->refresh(), "send_bottom_widget: refresh"); });
  connect(sendAll_, &QPushButton::clicked, this,
          [this] { frame::detach(controller_->sendAll(), "send_bottom_widget: sendAll"); });
  connect(send_, &QPushButton::clicked, this,
          [this] { frame::detach(send(), "send_bottom_widget: sendProcess"); });
  connect(copy_, &QPushButton::clicked, controller_, &SendController::copySentHash);
  connect(explorer_, &QPushButton::clicked, this, [this] { controller_->openSentInExplorer(this); });
  connect(done_, &QPushButton::clicked, this, &SendBottomWidget::finished);
  connect(controller_, &SendController::changed, this, &SendBottomWidget::showState);
  connect(controller_, &SendController::sent, this, &SendBottomWidget::showOutcome);
  connect(controller_, &SendController::fieldsFilled, this, [this] {
    // The controller already holds these as the fields show them: they are
    // not echoed back to it.
    const QSignalBlocker quietRecipient(recipient_);
    const QSignalBlocker quietAmount(amount_);
    recipient_->setText(controller_->recipientText());
    amount_->setText(controller_->amountText());
  });

  showState();
  frame::detach(controller_->start(), "send_bottom_widget: start");
}

QWidget* SendBottomWidget::buildForm() {
  auto* form = new QWidget(this);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* table = new QGridLayout;
  table->setHorizontalSpacing(8);
  table->setVerticalSpacing(10);
  table->setColumnStretch(0, 80);
  table->setColumnStretch(1, 320);
  int row = 0;
  const auto addRow = [&](const char* key, QLayout* value) {
    auto* label = plainLabel(frame::tr_(key), form);
    label->setWordWrap(true);
    table->addWidget(label, row, 0, Qt::AlignTop);
    table->addLayout(value, row, 1);
    ++row;
  };
  const std::string coinId = controller_->coin().currencyId.value_or("");
  auto* accountColumn = new QVBoxLayout;
  account_ = new TwoLineComboBox(form);
  accountColumn->addWidget(account_);
  // The whole address: a box of one line would cut it.
  accountAddress_ = new frame::SelectableText(QString(), form);
  accountColumn->addWidget(accountAddress_);
  addRow("wallet_send_account_address", accountColumn);

  auto* balanceColumn = new QVBoxLayout;
  auto* balanceLine = new QHBoxLayout;
  balance_ = plainLabel(QString(), form);
  QFont bold = balance_->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  balance_->setFont(bold);
  balanceLine->addWidget(balance_, 1);
  sendAll_ = new QPushButton(frame::tr_("wallet_send_send_all"), form);
  // A developer's shortcut, for the zorvane coin only.
  sendAll_->setVisible(config::isDebugMode() && coinId == "000000000001");
  balanceLine->addWidget(sendAll_);
  balanceColumn->addLayout(balanceLine);
  networkBalance_ = plainLabel(QString(), form);
  networkBalance_->setVisible(!controller_->isNetworkCoin());
  balanceColumn->addWidget(networkBalance_);
  addRow("wallet_send_account_balance", balanceColumn);

  auto* recipientColumn = new QVBoxLayout;
  recipient_ = new frame::AddressField(form);
  recipient_->setObjectName(QStringLiteral("recipientField"));
  // The controller holds the given recipient as the field shows it.
  recipient_->setText(controller_->recipientText());
  recipientColumn->addWidget(recipient_);
  recipientError_ = messageLabel(form);
  recipientError_->setObjectName(QStringLiteral("recipientMessage"));
  recipientColumn->addWidget(recipientError_);
  addRow("wallet_send_recipient_address", recipientColumn);

  auto* amountColumn = new QVBoxLayout;
  auto* amountLine = new QHBoxLayout;
  amount_ = new QLineEdit(form);
  amount_->setObjectName(QStringLiteral("amountField"));
  // What is typed stays as typed: the line under it says what keeps it
  // from being sent. Whole, too: a line edit keeps only the first 32,767
  // characters of a longer paste, and what is left can read as another
  // amount ("0…015" cut to "0…01").
  amount_->setMaxLength(std::numeric_limits<int>::max());
  // An edit holding a character that draws as nothing or reorders the
  // others is not taken, as in the recipient field: "1.\u202E52" would
  // read "1.25" while it holds 1.52.
  amount_->setValidator(new frame::VisibleTextValidator(amount_));
  amount_->setText(controller_->amountText());
  amount_->setPlaceholderText(QStringLiteral("0"));
  // The unit reads as the field's, not as part of what was typed into it.
  amountLine->setSpacing(8);
  amountLine->addWidget(amount_, 1);
  QLabel* unit = plainLabel(symbolOf(controller_->coin()), form);
  unit->setObjectName(QStringLiteral("amountUnit"));
  amountLine->addWidget(unit);
  amountColumn->addLayout(amountLine);
  amountMessage_ = messageLabel(form);
  amountMessage_->setObjectName(QStringLiteral("amountMessage"));
  amountColumn->addWidget(amountMessage_);
  addRow("wallet_send_amount", amountColumn);

  auto* feeColumn = new QVBoxLayout;
  auto* feeHead = new QHBoxLayout;
  feeHead->addStretch(1);
  refresh_ = new QToolButton(form);
  refresh_->setAutoRaise(true);
  refresh_->setToolTip(frame::tr_("wallet_send_estimate_fee"));
  refresh_->setIcon(frame::glyphIcon(frame::Glyph::Refresh, palette().color(QPalette::WindowText)));
  feeHead->addWidget(refresh_);
  feeColumn->addLayout(feeHead);
  fee_ = new TwoLineComboBox(form);
  // No option (while loading, or after a refresh that failed) reads as none.
  fee_->setPlaceholderText(QStringLiteral("-"));
  feeColumn->addWidget(fee_);
  feeDetail_ = plainLabel(QString(), form);
  feeDetail_->setWordWrap(true);
  feeColumn->addWidget(feeDetail_);
  addRow("wallet_send_estimate_fee", feeColumn);
  column->addLayout(table);

  send_ = new QPushButton(frame::tr_("send"), form);
  send_->setObjectName(QStringLiteral("sendButton"));
  send_->setFixedHeight(36);
  send_->setDefault(true);
  column->addWidget(send_);
  return form;
}

QWidget* SendBottomWidget::buildOutcome() {
  auto* outcome = new QWidget(this);
  auto* column = new QVBoxLayout(outcome);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(10);
  heading_ = plainLabel(frame::tr_("wallet_send_sent"), outcome);
  heading_->setObjectName(QStringLiteral("sendOutcomeHeading"));
  heading_->setWordWrap(true);
  QFont bold = heading_->font();
  bold.setBold(true);
  bold.setPixelSize(16);
  heading_->setFont(bold);
  column->addWidget(heading_);
  column->addWidget(plainLabel(frame::tr_("wallet_send_transaction_hash"), outcome));
  hash_ = new frame::SelectableText(QString(), outcome);
  hash_->setObjectName(QStringLiteral("transactionHash"));
  column->addWidget(hash_);
  auto* actions = new QHBoxLayout;
  copy_ = new QPushButton(frame::tr_("copy"), outcome);
  copy_->setFlat(true);
  explorer_ = new QPushButton(frame::tr_("open_in_explorer"), outcome);
  explorer_->setFlat(true);
  actions->addWidget(copy_);
  actions->addWidget(explorer_);
  actions->addStretch(1);
  column->addLayout(actions);
  done_ = new QPushButton(frame::tr_("close"), outcome);
  done_->setFixedHeight(36);
  done_->setDefault(true);
  column->addWidget(done_);
  return outcome;
}

void SendBottomWidget::showOutcome() {
  if (!controller_->sentHash()) return;
  const QString& hash = *controller_->sentHash();
  heading_->setText(frame::tr_(controller_->outcomeUnknown() ? "wallet_send_outcome_unknown"
                                                             : "wallet_send_sent"));
  hash_->setText(hash.isEmpty() ? frame::tr_("wallet_send_hash_unknown") : hash);
  // Nothing to copy or look up without a hash.
  copy_->setVisible(!hash.isEmpty());
  explorer_->setVisible(!hash.isEmpty());
  form_->hide();
  outcome_->show();
  done_->setFocus();
  updateGeometry();
}

QCoro::Task<void> SendBottomWidget::send() {
  QPointer<SendBottomWidget> self(this);
  // Send or the amount field, wherever Enter or the click came from.
  const QPointer<QWidget> from = focusWidget();
  if (from) from->clearFocus();
  // The sheet itself keeps the keyboard meanwhile, marking nothing: the
  // sheets on top give it back here, not to the form's first field, whose
  // ring would show while the password is checked.
  setFocus(Qt::OtherFocusReason);
  co_await controller_->sendProcess();
  // Back from the summary or the password with nothing sent: the keyboard
  // goes on where it left the form, not at its first field.
  if (!self || !form_->isVisible()) co_return;
  QWidget* back = from && from->isEnabled() && from->isVisible() ? from.data() : nullptr;
  if (!back && send_->isEnabled()) back = send_;
  if (back) back->setFocus(Qt::OtherFocusReason);
}

void SendBottomWidget::showState() {
  if (showing_) return;
  showing_ = true;
  {
    const QSignalBlocker quiet(account_);
    account_->clear();
    const auto addAccount = [this](const keystore::Keystore& keystore) {
      const QString address = controller_->addressOf(keystore);
      // One line, and short enough that the address under it stays in
      // sight: the address is what tells two wallets of one name apart.
      const QString name =
          frame::cutToLength(frame::oneLine(QString::fromStdString(keystore.name)), kLongestName);
      account_->addItem(name.isEmpty() ? address : name);
      account_->setItemData(account_->count() - 1, address, TwoLineComboBox::kDetailRole);
    };
    const auto& keystores = controller_->keystores();
    for (const keystore::Keystore& keystore : keystores) addAccount(keystore);
    if (keystores.empty()) addAccount(controller_->selectedKeystore());
    account_->setCurrentIndex(std::max(0, controller_->selectedKeystoreIndex()));
  }
  accountAddress_->setText(controller_->addressOf(controller_->selectedKeystore()));
  // Cut, not rounded: the person works out from it what can be sent.
  balance_->setText(
      frame::DecimalPattern::balance(controller_->coinBalance().balance.value_or(0.0)) +
      QLatin1Char(' ') + symbolOf(controller_->coin()));
  networkBalance_->setText(
      frame::DecimalPattern::balance(controller_->networkBalance().balance.value_or(0.0)) +
      QLatin1Char(' ') + symbolOf(controller_->networkCoin()));
  const auto showMessage = [](QLabel* label, const SendController::FieldMessage& message) {
    label->setText(message.text);
    label->setVisible(!message.text.isEmpty());
    label->setStyleSheet(message.hint ? QString() : colorRule(frame::AppColors::colorBrinkPink));
  };
  showMessage(recipientError_, controller_->recipientMessage());
  showMessage(amountMessage_, controller_->amountMessage());
  showFees();
  send_->setEnabled(controller_->checkSend());
  // No veil covers the sheet while its fees load or a transfer is priced,
  // so that it can be closed: its actions wait instead.
  const bool idle = !controller_->isBusy();
  for (QWidget* action : {static_cast<QWidget*>(refresh_), static_cast<QWidget*>(account_),
                          static_cast<QWidget*>(fee_), static_cast<QWidget*>(sendAll_)}) {
    action->setEnabled(idle);
  }
  showing_ = false;
}

void SendBottomWidget::showFees() {
  const QSignalBlocker quiet(fee_);
  fee_->clear();
  const std::string coinId = controller_->coin().currencyId.value_or("");
  const wallet::FeeOptions& fees = controller_->fees();
  for (const wallet::FeeEstimateInfo& option : fees.options) {
    const FeeDisplay display = FeeDisplay::of(coinId, option, controller_->gasLimit());
    fee_->addItem(display.label + QStringLiteral(" · ") + display.fee);
    fee_->setItemData(fee_->count() - 1, display.detail(), TwoLineComboBox::kDetailRole);
  }
  if (fees.selected) fee_->setCurrentIndex(static_cast<int>(*fees.selected));
  const FeeDisplay chosen =
      FeeDisplay::of(coinId, controller_->selectedFee(), controller_->gasLimit());
  feeDetail_->setText(chosen.detail());
  feeDetail_->setVisible(controller_->selectedFee().has_value());
}

}  // namespace zw::sheets
