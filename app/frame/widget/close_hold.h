#pragma once

#include <QString>
#include <optional>

namespace zw::frame {

// Held while closing the window would leave the person without the outcome
// of work that reaches outside the program: a transfer being signed and
// sent. Closed then, the wallet would end with the transaction perhaps
// sent and perhaps not, and a person who did not see which might send it
// again. The window refuses to close while one is held, saying why. GUI
// thread.
class CloseHold {
 public:
  // `reason`: the translated text the refusal shows.
  explicit CloseHold(QString reason);
  ~CloseHold();
  CloseHold(const CloseHold&) = delete;
  CloseHold& operator=(const CloseHold&) = delete;

  // The reason of the newest hold, none when nothing holds the window.
  static std::optional<QString> reason();

 private:
  QString reason_;
};

}  // namespace zw::frame
