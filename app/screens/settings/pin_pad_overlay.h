#pragma once

#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>

#include "frame/widget/pin_pad.h"
#include "screens/settings/settings_ports.h"

namespace zw::settings {

// A PIN pad over a dark veil above the current route, for the settings'
// PIN questions. Once the request is answered (after its follow-up, if it
// has one) it puts the answer in its answer slot and ends its route with a
// plain mark; cancelled (the cancel button or Esc), it ends with nothing.
// The PIN never rides in the route's result.
class PinPadOverlay : public QWidget {
  Q_OBJECT

 public:
  explicit PinPadOverlay(PinRequest request, QWidget* parent = nullptr);

  frame::PinPad* pad() const { return pad_; }
  QPushButton* extraKey() const { return extraKey_; }
  QPushButton* cancelButton() const { return cancel_; }
  int extraKeyPresses() const { return extraKeyPresses_; }

  // Where the answer is left; it outlives the overlay.
  using AnswerSlot = std::shared_ptr<std::optional<PinAnswer>>;
  AnswerSlot answerSlot() const { return answer_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QCoro::Task<void> onEntered(SecretBuffer pin);
  // Runs the request's follow-up with the pad still up, then ends the route.
  QCoro::Task<void> finishWith(SecretBuffer pin);
  // The keys off and the seconds left of a wait, or back on once it ran.
  void showWait();

  PinRequest request_;
  frame::PinPad* pad_;
  QPushButton* extraKey_ = nullptr;
  QPushButton* cancel_;
  SecretBuffer first_;
  int extraKeyPresses_ = 0;
  AnswerSlot answer_ = std::make_shared<std::optional<PinAnswer>>();
  std::chrono::steady_clock::time_point waitEnds_;
  QTimer countdown_;
};

}  // namespace zw::settings
