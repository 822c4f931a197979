#pragma once

#include <qcoro/qcorotask.h>

#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>
#include <string>

#include "chain_client/utils/hex.h"
#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "keystore/keystore.h"
#include "frame/widget/navigator.h"

// How every other screen opens the transaction sheets. Each call shows its
// sheet on `navigator` (the application's when null), waits until the person
// is done with it and returns what the sheet closed with. GUI thread.
namespace zw::sheets {

// The password sheet's arguments. A class with a constructor, so it may be
// made next to a co_await.
struct PasswordSheetOptions {
  PasswordSheetOptions() = default;

  // Device unlock (and the remembered password) may answer in place of
  // typing, where the platform has it.
  bool useDeviceAuthentication = false;
  // Shown above the prompt; the sheet takes it over. Optional.
  QPointer<QWidget> header;
  // The prompt; the face's own default text when absent.
  std::optional<QString> message;
  // The password is typed twice and both must match (a new password).
  bool inputWithVerify = false;
  // The fewest characters accepted: four for the wallet's own passwords; a
  // keystore file from elsewhere may be under a shorter one.
  int minimumLength = 4;
  // The sheet's title ("wallet_send_input_password_title" when absent), the
  // fields' labels and the enter button's text, for flows that word them
  // their own way.
  std::optional<QString> title;
  std::optional<QString> passwordLabel;
  std::optional<QString> verifyLabel;
  std::optional<QString> enterText;
  // Said under the password field as the sheet opens, until the next key:
  // the last answer was wrong (a file's password asked again).
  std::optional<QString> wrongAnswer;
  // The sheet's route name.
  QString name = QStringLiteral("password");
};

// The one password sheet of the application. Enter takes the entry (from
// the first field it moves to the confirmation); Esc, the close control and
// the backdrop give nothing. Gives the password the person typed (or device
// unlock recalled), exactly as given, as UTF-8 in a buffer that wipes itself;
// nothing when the sheet was closed without one. The fields are emptied and
// their text wiped before this returns.
QCoro::Task<std::optional<SecretBuffer>> askPassword(PasswordSheetOptions options,
                                                     frame::Navigator* navigator = nullptr);

// The keystore the person picked among the stored ones; nothing when the
// sheet was closed without a choice. `asker`: the origin of a service that
// asks for the wallet, named in the sheet.
QCoro::Task<std::optional<keystore::Keystore>> chooseKeystore(
    frame::Navigator* navigator = nullptr, std::optional<QString> asker = std::nullopt);

// One short text (at most 16 characters) edited from `initial`; nothing
// when the sheet was closed without saving.
QCoro::Task<std::optional<QString>> editText(std::optional<QString> initial,
                                             frame::Navigator* navigator = nullptr);

// The receive sheet of `coin` for `keystore`: the address as text and QR
// code and its share link. "onClose" for the close control, nothing for
// other ways out; callers treat both alike.
QCoro::Task<std::optional<QString>> openReceiveSheet(data::CoinServiceInfo coin,
                                                     keystore::Keystore keystore,
                                                     frame::Navigator* navigator = nullptr);

// What a send starts from. The network coin is read from the coin list.
struct SendTarget {
  SendTarget() = default;
  SendTarget(data::CoinServiceInfo coin, keystore::Keystore keystore)
      : coin(std::move(coin)), keystore(std::move(keystore)) {}

  data::CoinServiceInfo coin;
  keystore::Keystore keystore;
  // Prefilled recipient ("" for none) and amount in whole coins (0 for none).
  std::string recipient;
  double value = 0.0;
  // The amount as a link or a page gave it, in units of 10^-unitDecimals
  // of a coin; when given it is shown with every digit, in place of value.
  std::optional<chain::BigInt> units;
  unsigned unitDecimals = 18;
  // Opened by a link or a page, at a moment of their choosing rather than
  // at the person's own press: the sheet takes no key or click for a
  // moment, as a confirmation does, so that an Enter or a click meant for
  // what was there before does not act on it.
  bool fromOutside = false;
};

// The send sheet: the transaction hash after a send, "onClose" for the close
// control, the translated "wallet_send_service_unavailable" when no fee could
// be had for the coin, nothing for other ways out.
QCoro::Task<std::optional<QString>> openSendSheet(SendTarget target,
                                                  frame::Navigator* navigator = nullptr);

}  // namespace zw::sheets
