/*
 * Lays out one SendSummary in the constructor, as a message, a two-column table, an optional note
 * and a button. Nothing here refreshes the labels afterwards, so a changed summary needs a new
 * widget. The value widgets are kept in values_ in row order, which is what values() hands out. A
 * click on the button only emits confirmed(); what follows is up to whoever is connected.
 */
#include "sheets/gas_display_bottom_widget.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "frame/defines/translations.h"

namespace zw::sheets {

GasDisplayBottomWidget::GasDisplayBottomWidget(const SendSummary& summary, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  auto* message = new QLabel(frame::tr_("wallet_send_summary_message"), this);
  message->setTextFormat(Qt::PlainText);
  message->setWordWrap(true);
  column->addWidget(message);

  auto* table = new QGridLayout;
  table->setHorizontalSpacing(8);
  table->setVerticalSpacing(8);
  table->setColumnStretch(0, 80);
  table->setColumnStretch(1, 320);
  // The order here is the order on screen and in values(), so index 3 is the fee and index 4, when
  // present, the total.
  std::vector<std::pair<const char*, QString>> rows = {
      {"wallet_send_account_address", summary.fromAddress},
      {"wallet_send_recipient_address", summary.toAddress},
      {"wallet_send_amount", summary.value + QLatin1Char(' ') + summary.symbol},
      {"wallet_send_fee", summary.fee + QLatin1Char(' ') + summary.feeSymbol},
  };
  if (summary.total) {
    rows.emplace_back("wallet_send_total", *summary.total + QLatin1Char(' ') + summary.symbol);
  }
  int at = 0;
  for (const auto& [key, text] : rows) {
    auto* label = new QLabel(frame::tr_(key), this);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    table->addWidget(label, at, 0, Qt::AlignTop);
    auto* value = new frame::SelectableText(QString(), this);
    // The total was appended last: with it there are five rows, and only row 4 turns bold. Without
    // a total, the fee row at index 3 stays regular.
    if (summary.total && at == int(rows.size()) - 1) {
      QFont bold = value->font();
      bold.setBold(true);
      value->setFont(bold);
    }
    value->setText(text);
    table->addWidget(value, at, 1, Qt::AlignTop);
    values_.push_back(value);
    ++at;
  }
  column->addLayout(table);
  if (summary.feeAtMost) {
    feeNote_ = new QLabel(frame::tr_("wallet_send_fee_at_most"), this);
    feeNote_->setObjectName(QStringLiteral("secondaryText"));
    feeNote_->setTextFormat(Qt::PlainText);
    feeNote_->setWordWrap(true);
    column->addWidget(feeNote_);
  }
  ok_ = new QPushButton(frame::tr_("ok"), this);
  ok_->setFixedHeight(36);
  ok_->setDefault(true);
  column->addWidget(ok_);
  connect(ok_, &QPushButton::clicked, this, &GasDisplayBottomWidget::confirmed);
}

}  // namespace zw::sheets
