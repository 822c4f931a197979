#include "sheets/send_turns.h"

#include <qcoro/qcorosignal.h>

#include <chrono>
#include <memory>

#include "frame/widget/feedback.h"

namespace zw::sheets {

SendTurns& SendTurns::instance() {
  static SendTurns turns;
  return turns;
}

SendTurn::SendTurn() { SendTurns::instance().taken_ = true; }

SendTurn::~SendTurn() {
  SendTurns::instance().taken_ = false;
  emit SendTurns::instance().released();
}

QCoro::Task<void> waitForSendTurn(QString notice) {
  if (!SendTurns::instance().taken()) co_return;
  // The notice waits while a progress overlay, an error or a warning
  // shows: put over the send's progress it would take that overlay's veil
  // away, and with it what keeps the sheet under it from being used
  // mid-send; put over an error or a warning it would hide what the person
  // must read of the send before.
  frame::Feedback& feedback = frame::Feedback::instance();
  auto watch = std::make_shared<QMetaObject::Connection>();
  const auto tell = [watch, notice] {
    frame::Feedback& shown = frame::Feedback::instance();
    const auto& current = shown.current();
    if (current && (current->kind == frame::Feedback::Kind::Progress ||
                    frame::Feedback::staysUntilRead(current->kind))) {
      return;
    }
    QObject::disconnect(*watch);
    // Long enough to be read, as an error is: in three seconds, a notice of
    // two sentences was gone before the person looked up from the sheet.
    shown.showInfo(notice, frame::Feedback::readingTime(notice));
  };
  *watch = QObject::connect(&feedback, &frame::Feedback::changed, &feedback, tell);
  tell();
  while (SendTurns::instance().taken()) {
    co_await qCoro(&SendTurns::instance(), &SendTurns::released);
  }
  QObject::disconnect(*watch);
}

}  // namespace zw::sheets
