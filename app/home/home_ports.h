#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "common/secure_memory.h"
#include "data/coin_service_info.h"
#include "keystore/keystore.h"
#include "network/initialize/popup.h"

namespace zw::home {

// What the coin detail opens the send or the receive sheet with. The
// openers resolve when their sheet closes.
struct CoinSheetRequest {
  CoinSheetRequest(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                   keystore::Keystore keystore)
      : networkCoin(std::move(networkCoin)), coin(std::move(coin)), keystore(std::move(keystore)) {}
  data::CoinServiceInfo networkCoin;
  data::CoinServiceInfo coin;
  keystore::Keystore keystore;
};

// The ports of the coin screens, provided as one on the window they show in
// (frame::provide<HomePorts>) by the program's wiring. The sheets and the
// password prompt are zw_sheets', a library below this one that the home
// could call itself: through the port the window decides what opens. The
// notice pop-up belongs to zw_screens, beside this library, which the home
// does not link: it comes only through here. An empty member keeps the
// behaviour the screens fall back to, noted with each.
struct HomePorts {
  using SheetOpener = std::function<QCoro::Task<void>(CoinSheetRequest request)>;
  // The keystore's password, or nothing when the person dismissed the ask.
  using PasswordPrompt = std::function<QCoro::Task<std::optional<SecretBuffer>>()>;
  // Shows the notices of a start-up reply; resolves when they close.
  using NoticePopup = std::function<QCoro::Task<void>(std::vector<net::Popup> popups)>;

  // Empty: a toast says the sheet is not supported.
  SheetOpener sendSheet;
  SheetOpener receiveSheet;
  // Empty: the application's password sheet.
  PasswordPrompt passwordPrompt;
  // Empty: the notice list page opens instead.
  NoticePopup noticePopup;

  // What the window `from` shows in was given; all empty when nothing was.
  static HomePorts of(const QWidget* from);
  // The prompt of `from`'s window, else the application's password sheet.
  static PasswordPrompt passwordPromptOf(const QWidget* from);
};

}  // namespace zw::home
