#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>
#include <functional>
#include <optional>

#include "common/secure_memory.h"
#include "frame/defines/window_control.h"
#include "wallet/keystore_io/password_prompt.h"

namespace zw::settings {

// One PIN pad the settings open. With a confirmation title the pad asks for
// a new PIN twice and answers with it once both entries match; without one
// it asks for a PIN that `accepts` takes (the pad shows a wrong one itself).
struct PinAnswer {
  SecretBuffer pin;
  int extraKeyPresses = 0;
  PinAnswer clone() const { return PinAnswer{pin.clone(), extraKeyPresses}; }
};

// What `accepts` made of a typed PIN: taken, or refused with what the pad
// says (its own "wrong PIN" when nothing is given).
struct PinCheck {
  bool accepted = false;
  QString refusal;
  // Refused with a wait: the pad's keys are off, and it counts the time
  // down, until it has run.
  std::chrono::milliseconds wait{0};
};

struct PinRequest {
  PinRequest() = default;
  int digits = 6;
  QString title;
  QString confirmTitle;
  // A key with an empty face; presses are counted, never typed.
  bool extraKey = false;
  std::function<QCoro::Task<PinCheck>(SecretBuffer typed)> accepts;
  // Runs once the answer is taken, with the pad still up beneath whatever
  // it opens; the pad closes when it ends.
  std::function<QCoro::Task<void>(PinAnswer answer)> whileOpen;
};

// What the settings ask of the person and of the route stack: the real
// window opens sheets and routes, tests answer in their place.
class SettingsPorts {
 public:
  virtual ~SettingsPorts() = default;
  // Nothing when the pad was cancelled.
  virtual QCoro::Task<std::optional<PinAnswer>> askPin(PinRequest request) = 0;
  // The password sheet; nothing when dismissed.
  virtual QCoro::Task<std::optional<SecretBuffer>> askPassword(
      wallet::PasswordQuestion question) = 0;
  // The keystore file to import; nothing when the person chose none.
  virtual QCoro::Task<std::optional<QString>> chooseKeystoreFile() = 0;
  // Asks before something is deleted; true only when the person agreed.
  virtual QCoro::Task<bool> confirm(QString title, QString message) = 0;
  // Shows the touch-speed screen and ends when it is closed.
  virtual QCoro::Task<void> launchSpeedTouch() = 0;
  // Starts over at the splash screen with nothing else on the route stack.
  virtual void restartAtSplash() = 0;
  // The window the always-on-top switch acts on; nullptr when there is none.
  virtual frame::WindowControl* windowControl() = 0;
};

}  // namespace zw::settings
