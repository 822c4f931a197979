#include "sheets/send_turns.h"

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

}  // namespace zw::sheets
