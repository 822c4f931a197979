#include "sheets/partner_signing_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/utf8_text.h"
#include "frame/defines/decimal_pattern.h"
#include "frame/defines/translations.h"
#include "frame/widget/sheet_host.h"
#include "sheets/signing_lines_view.h"

namespace zw::sheets {
namespace {

constexpr unsigned kDecimals = 18;
// What a bill's lines start and end with around its orders: the origin and
// the coin, the fee and the count.
constexpr size_t kLinesBeforeOrders = 2;
constexpr size_t kLinesAfterOrders = 2;
// Orders' lines shown as rows of their own, as every other line; past these
// a bill's orders are listed in a view of their own that scrolls.
constexpr size_t kOrderLinesAsRows = 20;

QString text(const std::string& value) { return QString::fromStdString(value); }

// A value the partner wrote, on its line with nothing in it that could
// break the line, fake another or hide.
QString written(const std::string& value) { return text(Utf8Text::escaped(value)); }

}  // namespace

std::vector<SigningLine> signingLines(const wallet::SigningSummary& summary) {
  const frame::DecimalPattern pattern = frame::DecimalPattern::current(kDecimals);
  std::vector<SigningLine> lines;
  lines.push_back({frame::tr_("external_interface_confirm_origin"), text(summary.origin)});
  QString coin = QStringLiteral("ZOR");
  if (summary.contract) {
    coin = summary.contract->empty() || *summary.contract == "0x"
               ? frame::tr_("external_interface_confirm_no_contract")
               : written(*summary.contract);
  }
  lines.push_back({frame::tr_("external_interface_confirm_token"), coin});
  for (const wallet::SigningItem& item : summary.items) {
    // A call that moves no amount (an item's TRANSFER among them) is shown
    // as the call itself, never as an amount it does not move.
    if (!item.amount) {
      // Parameters come written out already, their texts quoted.
      QString call = text(item.method);
      for (const std::string& parameter : item.parameters)
        call += QStringLiteral(" ") + text(parameter);
      lines.push_back({frame::tr_("external_interface_confirm_call"), call});
      continue;
    }
    lines.push_back({frame::tr_("external_interface_confirm_recipient"), written(item.recipient)});
    // A token's amount is in the token's units, named by the contract on
    // the token line; the coin's carries its symbol, as the fee does.
    QString amount = pattern.formatUnits(*item.amount, kDecimals);
    if (!summary.contract) amount += QStringLiteral(" ZOR");
    lines.push_back({frame::tr_("external_interface_confirm_amount"), amount});
  }
  lines.push_back({frame::tr_("external_interface_confirm_fee"),
                   pattern.formatUnits(summary.fee, kDecimals) + QStringLiteral(" ZOR")});
  lines.push_back({frame::tr_("external_interface_confirm_count"),
                   QString::number(static_cast<qulonglong>(summary.count()))});
  return lines;
}

std::vector<SigningLine> sessionLines(const wallet::AuthenticationSummary& summary) {
  return {
      {frame::tr_("external_interface_confirm_origin"), text(summary.origin)},
      {frame::tr_("external_interface_session_partner"), text(summary.partnerZorId)},
      {frame::tr_("external_interface_session_wallet"), text(summary.keystoreName)},
      {frame::tr_("external_interface_session_account"), text(summary.account)},
  };
}

PartnerSigningSheet::PartnerSigningSheet(const wallet::SigningSummary& summary, QWidget* parent)
    : PartnerSigningSheet(frame::tr_("external_interface_confirm_description"),
                          signingLines(summary), frame::tr_("external_interface_confirm_approve"),
                          parent, kLinesBeforeOrders, kLinesAfterOrders) {}

PartnerSigningSheet::PartnerSigningSheet(const wallet::AuthenticationSummary& summary,
                                         QWidget* parent)
    : PartnerSigningSheet(frame::tr_("external_interface_session_description"),
                          sessionLines(summary), frame::tr_("external_interface_session_approve"),
                          parent, 0, 0) {}

PartnerSigningSheet::PartnerSigningSheet(const QString& description,
                                         const std::vector<SigningLine>& lines,
                                         const QString& approveLabel, QWidget* parent,
                                         size_t before, size_t after)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  auto* intro = new QLabel(description, this);
  intro->setWordWrap(true);
  layout->addWidget(intro);
  // A bill of thousands of orders listed as rows took the window many
  // seconds: each row is a text edit of its own, and each one more made
  // every later layout and paint pass longer. Its orders go to a view that
  // measures each row once and paints only the rows in sight.
  const size_t orders = lines.size() - std::min(lines.size(), before + after);
  const bool listed = orders > kOrderLinesAsRows;
  auto addTable = [&](auto first, auto last) {
    auto* table = new QGridLayout();
    table->setHorizontalSpacing(8);
    table->setVerticalSpacing(8);
    // Beside a list, captions take the width the widest needs, the list's
    // too, so that every value starts in one column.
    table->setColumnStretch(0, listed ? 0 : 80);
    table->setColumnStretch(1, listed ? 1 : 320);
    int row = 0;
    for (auto line = first; line != last; ++line) {
      auto* caption = new QLabel(line->caption, this);
      caption->setTextFormat(Qt::PlainText);
      caption->setWordWrap(true);
      table->addWidget(caption, row, 0, Qt::AlignTop);
      captions_.push_back(caption);
      // Everything here comes from the partner: plain text, never rich, and
      // wrapped anywhere, since a label breaks only between words and an
      // address or an amount of eighty digits would run past the sheet's edge.
      auto* value = new frame::SelectableText(line->value, this);
      table->addWidget(value, row, 1, Qt::AlignTop);
      values_.push_back(value);
      ++row;
    }
    layout->addLayout(table);
    tables_.push_back(table);
  };
  if (!listed) {
    // Captions and values as the send summary sets them out: a value takes
    // the width the caption leaves and grows downwards.
    addTable(lines.begin(), lines.end());
  } else {
    const auto firstOrder = lines.begin() + std::ptrdiff_t(before);
    const auto lastOrder = firstOrder + std::ptrdiff_t(orders);
    addTable(lines.begin(), firstOrder);
    orders_ = new SigningLinesView(std::vector<SigningLine>(firstOrder, lastOrder), this);
    layout->addWidget(orders_);
    addTable(lastOrder, lines.end());
    alignCaptions();
  }
  auto* buttons = new QHBoxLayout();
  decline_ = new QPushButton(frame::tr_("external_interface_confirm_decline"), this);
  // Told from "Sign" at a glance: both drawn alike, the two read as one.
  decline_->setProperty("negative", true);
  approve_ = new QPushButton(approveLabel, this);
  approve_->setDefault(true);
  buttons->addWidget(decline_);
  buttons->addWidget(approve_);
  layout->addLayout(buttons);
  connect(approve_, &QPushButton::clicked, this,
          [this] { frame::SheetHost::close(this, QVariant(QString::fromLatin1(kApprove))); });
  connect(decline_, &QPushButton::clicked, this,
          [this] { frame::SheetHost::close(this, QVariant(QString::fromLatin1(kDecline))); });
}

void PartnerSigningSheet::alignCaptions() {
  if (!orders_) return;
  // Each caption in the font it is drawn in: the tables' labels in theirs,
  // the list's in the list's.
  int width = 0;
  for (QLabel* caption : captions_) {
    caption->ensurePolished();
    width = std::max(width, caption->sizeHint().width());
  }
  orders_->ensurePolished();
  for (const SigningLine& line : orders_->lines()) {
    width = std::max(width, orders_->fontMetrics().horizontalAdvance(line.caption));
  }
  for (QGridLayout* table : tables_) table->setColumnMinimumWidth(0, width);
  orders_->setCaptionWidth(width);
}

void PartnerSigningSheet::showEvent(QShowEvent* event) {
  // Fonts and styles are the frame's once the sheet is put in one.
  alignCaptions();
  QWidget::showEvent(event);
}

void PartnerSigningSheet::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
    alignCaptions();
  }
  QWidget::changeEvent(event);
}

QCoro::Task<bool> PartnerSigningSheet::ask(wallet::SigningSummary summary,
                                           frame::Navigator* navigator) {
  return askWith(new PartnerSigningSheet(summary), frame::tr_("external_interface_confirm_title"),
                 QStringLiteral("partner_signing"), navigator);
}

QCoro::Task<bool> PartnerSigningSheet::ask(wallet::AuthenticationSummary summary,
                                           frame::Navigator* navigator) {
  return askWith(new PartnerSigningSheet(summary), frame::tr_("external_interface_session_title"),
                 QStringLiteral("partner_session"), navigator);
}

QCoro::Task<bool> PartnerSigningSheet::askWith(PartnerSigningSheet* sheet, QString title,
                                               QString name, frame::Navigator* navigator) {
  frame::SheetOptions options(title);
  options.name = name;
  // The click that chose the wallet, or the Enter that sent the password
  // before, must not land on "Sign" as the sheet comes up.
  options.inputGuard = frame::kConfirmationGuard;
  const frame::RouteResult result = co_await frame::SheetHost::open(sheet, options, navigator);
  co_return result && result->toString() == QString::fromLatin1(kApprove);
}

}  // namespace zw::sheets
