#pragma once

#include <qcoro/qcorotask.h>

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <vector>

#include "frame/widget/navigator.h"
#include "frame/widget/selectable_text.h"
#include "wallet/partner/partner_ports.h"

class QGridLayout;

namespace zw::sheets {

// One line of the signing confirmation: a translated caption and a value
// that comes from outside (shown as plain text, whole, wrapped anywhere).
struct SigningLine {
  QString caption;
  QString value;
  bool operator==(const SigningLine&) const = default;
};

// What the signing confirmation shows, top to bottom: the partner's origin,
// the coin or token, one recipient and amount per transaction (the method
// and its parameters for a token call that is no plain transfer), the fee
// and the number of transactions. Amounts in whole coins (18 decimals).
// What the partner wrote (the contract, recipients, parameters) is shown
// with controls and invisible characters written out (Utf8Text::escaped):
// a line break in a parameter shows as "\n" and fakes no line.
std::vector<SigningLine> signingLines(const wallet::SigningSummary& summary);

// What the session confirmation shows: the origin that asks, the citizen
// account that proved to be asking, and the wallet chosen with its account.
std::vector<SigningLine> sessionLines(const wallet::AuthenticationSummary& summary);

class SigningLinesView;

// The sheet a partner's request shows before anything is signed: the
// summary's lines, "Decline" and "Sign" (the default button). It closes with
// kApprove for "Sign", kDecline for "Decline"; the close control, Esc and
// the backdrop give nothing, which counts as declined. Like every
// confirmation it takes no input for a moment after it shows. The same
// sheet asks, before the password, whether a verified partner may open a
// session ("Open session" in place of "Sign").
class PartnerSigningSheet : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kApprove = "approve";
  static constexpr const char* kDecline = "decline";

  explicit PartnerSigningSheet(const wallet::SigningSummary& summary, QWidget* parent = nullptr);
  explicit PartnerSigningSheet(const wallet::AuthenticationSummary& summary,
                               QWidget* parent = nullptr);

  // Opens the sheet on `navigator` (the application's when null) and tells
  // whether the user approved.
  static QCoro::Task<bool> ask(wallet::SigningSummary summary,
                               frame::Navigator* navigator = nullptr);
  static QCoro::Task<bool> ask(wallet::AuthenticationSummary summary,
                               frame::Navigator* navigator = nullptr);

  // The values shown as rows of their own, top to bottom: every line of an
  // ordinary bill; of a long one, all but its orders.
  const std::vector<frame::SelectableText*>& values() const { return values_; }
  // A long bill's orders, listed in a view of their own; null otherwise.
  SigningLinesView* orders() const { return orders_; }
  QPushButton* approveButton() const { return approve_; }
  QPushButton* declineButton() const { return decline_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  PartnerSigningSheet(const QString& description, const std::vector<SigningLine>& lines,
                      const QString& approveLabel, QWidget* parent, size_t before, size_t after);
  // A long bill's values in one column: its tables' captions and its list's
  // as wide as the widest caption.
  void alignCaptions();
  // Opens `sheet` under `title` and tells whether the user approved.
  static QCoro::Task<bool> askWith(PartnerSigningSheet* sheet, QString title, QString name,
                                   frame::Navigator* navigator);

  std::vector<frame::SelectableText*> values_;
  SigningLinesView* orders_ = nullptr;
  std::vector<QGridLayout*> tables_;
  std::vector<QLabel*> captions_;
  QPushButton* approve_;
  QPushButton* decline_;
};

}  // namespace zw::sheets
