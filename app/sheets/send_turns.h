#pragma once

#include <qcoro/qcorotask.h>

#include <QObject>
#include <QString>

namespace zw::sheets {

// One send at a time: a send sheet asked for while another is open (a
// payment link arriving mid-send) waits until that one is done, never
// covering it with another coin and recipient. A partner's request to sign
// takes the same turn, so neither its questions nor a send's are ever
// stacked over the other's. Waiters go in the order they came. GUI thread.
class SendTurns : public QObject {
  Q_OBJECT

 public:
  static SendTurns& instance();
  bool taken() const { return taken_; }

 signals:
  void released();

 private:
  friend class SendTurn;
  bool taken_ = false;
};

// Returns once no one holds the turn (at once when no one does). While it
// waits, the toast `notice` (translated) tells the person why what arrived
// has not opened yet. The caller takes the turn (a SendTurn) right after, before it
// awaits anything else.
QCoro::Task<void> waitForSendTurn(QString notice);

// Holds the turn while a send sheet is open, or a partner's request runs.
class SendTurn {
 public:
  SendTurn();
  ~SendTurn();
  SendTurn(const SendTurn&) = delete;
  SendTurn& operator=(const SendTurn&) = delete;
};

}  // namespace zw::sheets
