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

// What the coin detail asks of the transaction sheets: the program wires
// the real sheets at start-up (a lower library cannot reach them). The
// send and receive openers resolve when their sheet closes.
struct CoinSheetRequest {
  CoinSheetRequest(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                   keystore::Keystore keystore)
      : networkCoin(std::move(networkCoin)), coin(std::move(coin)), keystore(std::move(keystore)) {}
  data::CoinServiceInfo networkCoin;
  data::CoinServiceInfo coin;
  keystore::Keystore keystore;
};

class HomePorts {
 public:
  using SheetOpener = std::function<QCoro::Task<void>(CoinSheetRequest request)>;
  // The keystore's password, or nothing when the person dismissed the ask.
  using PasswordPrompt = std::function<QCoro::Task<std::optional<SecretBuffer>>()>;
  // Shows the notices of a start-up reply; resolves when they close.
  using NoticePopup = std::function<QCoro::Task<void>(std::vector<net::Popup> popups)>;

  static void setSendSheet(SheetOpener opener);
  static void setReceiveSheet(SheetOpener opener);
  static void setPasswordPrompt(PasswordPrompt prompt);
  static void setNoticePopup(NoticePopup popup);
  // Empty until wired.
  static const SheetOpener& sendSheet();
  static const SheetOpener& receiveSheet();
  // The application's password sheet unless another is wired.
  static const PasswordPrompt& passwordPrompt();
  // Empty until wired: the notice list page opens instead.
  static const NoticePopup& noticePopup();
};

}  // namespace zw::home
