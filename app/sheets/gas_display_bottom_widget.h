#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <vector>

#include "frame/widget/selectable_text.h"
#include "sheets/send_controller.h"

namespace zw::sheets {

// The send summary's content: the message, then from, to, amount, fee and,
// for a chain's own coin, the total, every value whole (addresses wrap,
// nothing is cut) and selectable; where the chain may charge less, a note
// that the fee is the most it costs; and "ok", the one way on to the
// password.
class GasDisplayBottomWidget : public QWidget {
  Q_OBJECT

 public:
  explicit GasDisplayBottomWidget(const SendSummary& summary, QWidget* parent = nullptr);

  // The value column, top to bottom: from, to, amount, fee (, total).
  const std::vector<frame::SelectableText*>& values() const { return values_; }
  QPushButton* okButton() const { return ok_; }
  // What says the fee is the most the transfer can cost; none where the
  // fee shown is the fee charged.
  QLabel* feeNote() const { return feeNote_; }

 signals:
  void confirmed();

 private:
  std::vector<frame::SelectableText*> values_;
  QPushButton* ok_;
  QLabel* feeNote_ = nullptr;
};

}  // namespace zw::sheets
