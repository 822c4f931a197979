#pragma once

#include <QObject>

namespace zw::sheets {

// One send at a time: a send sheet asked for while another is open (a
// payment link arriving mid-send) waits until that one is done, never
// covering it with another coin and recipient. Waiters go in the order they
// came. GUI thread.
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

// Holds the turn while a send sheet is open.
class SendTurn {
 public:
  SendTurn();
  ~SendTurn();
  SendTurn(const SendTurn&) = delete;
  SendTurn& operator=(const SendTurn&) = delete;
};

}  // namespace zw::sheets
