#pragma once

#include <QPushButton>
#include <QWidget>

#include "screens/settings/settings_ports.h"
#include "frame/widget/pin_pad.h"

namespace zw::settings {

// A PIN pad over a dark veil above the current route, for the settings'
// PIN questions. It ends its route with a QVariantMap {"pin", "extraKeyPresses"}
// once the request is answered (after its follow-up, if it has one), or with
// nothing when cancelled (the cancel button or Esc).
class PinPadOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit PinPadOverlay(PinRequest request, QWidget* parent = nullptr);

  frame::PinPad* pad() const { return pad_; }
  QPushButton* extraKey() const { return extraKey_; }
  QPushButton* cancelButton() const { return cancel_; }
  int extraKeyPresses() const { return extraKeyPresses_; }

  static PinAnswer answerOf(const QVariant& result);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<void> onEntered(QString pin);
  // Runs the request's follow-up with the pad still up, then ends the route.
  QCoro::Task<void> finishWith(QString pin);

  PinRequest request_;
  frame::PinPad* pad_;
  QPushButton* extraKey_ = nullptr;
  QPushButton* cancel_;
  QString first_;
  int extraKeyPresses_ = 0;
};

}  // namespace zw::settings
