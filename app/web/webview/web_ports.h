#pragma once

#include <qcoro/qcorotask.h>

#include <QString>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "bridge/error_key.h"
#include "chain_client/utils/hex.h"
#include "data/coin_service_info.h"
#include "extinterface/type_data.h"
#include "keystore/keystore.h"

class QWidget;

namespace zw::web {

// The web layer pushes its pages, opens sheets, shows toasts and progress and
// runs the partner flows only through these ports, which the program's wiring
// provides on its window (frame::provide) and the web layer reads from the
// widget it acts for (frame::portOf). What they lead to lies below this
// library (the frame's navigator and feedback, through FrameWebShell; the
// transaction sheets and the partner requests); the ports let the wiring
// choose it and the web layer's tests answer in its place. Use them from the
// GUI thread.

// Warning: done, with something beside it the person must know; it stays
// as an error does.
enum class ToastKind { Plain, Success, Warning, Error };

// What the web layer asks of the application shell: its navigator, its
// bottom sheets and its one toast-and-progress slot.
class WebShell {
 public:
  virtual ~WebShell() = default;
  // Pushes `page` as a new route (the shell takes it); completes when the
  // route has been popped.
  virtual QCoro::Task<void> pushPage(QWidget* page) = 0;
  // Pops the top route: the top sheet when one is open, else the top page.
  virtual void popTop() = 0;
  // Opens `sheet` as a full-height bottom sheet (the shell takes it);
  // completes when it has closed, whichever way.
  virtual QCoro::Task<void> openSheet(QWidget* sheet) = 0;
  // A toast for `duration`, or for the slot's default time.
  virtual void toast(const QString& text, ToastKind kind,
                     std::optional<std::chrono::milliseconds> duration) = 0;
  // The progress overlay, with a status text or none; it replaces a toast.
  // It goes when `owner` goes, if not before: a page that put it up may be
  // closed, or stall, without ever taking it down, and the window must not
  // stay under it.
  virtual void showProgress(const std::optional<QString>& status, const QObject* owner) = 0;
  virtual void dismissProgress() = 0;
};

// What the send sheet is opened with. A class with a constructor, so that it
// can be made next to a co_await (see bridge::Tasks::run).
class SendSheetRequest {
 public:
  SendSheetRequest(data::CoinServiceInfo networkCoin, data::CoinServiceInfo coin,
                   keystore::Keystore keystore, std::string recipient, double value,
                   std::optional<chain::BigInt> baseUnits, unsigned baseUnitDecimals)
      : networkCoin(std::move(networkCoin)),
        coin(std::move(coin)),
        keystore(std::move(keystore)),
        recipient(std::move(recipient)),
        value(value),
        baseUnits(std::move(baseUnits)),
        baseUnitDecimals(baseUnitDecimals) {}

  data::CoinServiceInfo networkCoin;  // of the coin's chain
  data::CoinServiceInfo coin;
  keystore::Keystore keystore;
  std::string recipient;
  double value;  // whole coins; 0 when none was given
  // The amount as the link or page gave it; none when it gave none (the
  // sheet's field then stays empty).
  std::optional<chain::BigInt> baseUnits;
  unsigned baseUnitDecimals;  // baseUnits are 10^-baseUnitDecimals of a coin
};

// The transaction sheets the web layer opens.
class SheetOpener {
 public:
  virtual ~SheetOpener() = default;
  // Opens the send sheet; completes once it is on screen, not when it closes.
  virtual QCoro::Task<void> openSendSheet(SendSheetRequest request) = 0;
  // Opens the keystore selector; completes when it closes, with the chosen
  // keystore or none.
  virtual QCoro::Task<std::optional<keystore::Keystore>> selectKeystore() = 0;
};

// The external-interface flows. Each completes with its result object
// (empty when there is nothing to report) and fails with a FlowError, or any
// other exception, when the flow fails. A result whose kCallbackFailed member
// is true tells that the partner could not be called back after the work was
// done: what was sent stays sent, and the person is warned. Its
// kSessionCallbackFailed member tells the same of the callback that told the
// partner of the session the request opened. Its kTxHashes
// member lists the wallet's own hash of every transaction it signed; its
// kReplyHash member, when present, tells that the reply named a hash that is
// not the wallet's (kReplyHashMalformed or kReplyHashDifferent), of which the
// person is warned too.
class PartnerFlows {
 public:
  using Result = nlohmann::json;
  static constexpr const char* kCallbackFailed = "callbackFailed";
  static constexpr const char* kSessionCallbackFailed = "sessionCallbackFailed";
  static constexpr const char* kTxHashes = "txHashes";
  static constexpr const char* kReplyHash = "replyHash";
  static constexpr const char* kReplyHashMalformed = "malformed";
  static constexpr const char* kReplyHashDifferent = "different";
  virtual ~PartnerFlows() = default;
  virtual QCoro::Task<Result> mutualAuthentication(extinterface::TypeData request) = 0;
  virtual QCoro::Task<Result> txDelegate(extinterface::TypeData request) = 0;
  virtual QCoro::Task<void> massTxDelegate() = 0;
  virtual QCoro::Task<Result> blockchainPaymentGateway(extinterface::TypeData request) = 0;
  virtual QCoro::Task<Result> veskTxDelegate(extinterface::TypeData request) = 0;
  virtual QCoro::Task<Result> massVeskTxDelegate(extinterface::TypeData request) = 0;
};

// A failure the web flows word themselves: the translation key of what the
// person reads (a literal).
class FlowError : public bridge::KeyedError {
 public:
  using bridge::KeyedError::KeyedError;
};

// A port the program has not filled.
class PortNotWiredError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// The ports `from` reaches through its window; one that was never provided
// there throws frame::MissingPortError.
std::shared_ptr<WebShell> webShell(const QWidget* from);
std::shared_ptr<SheetOpener> sheetOpener(const QWidget* from);
std::shared_ptr<PartnerFlows> partnerFlows(const QWidget* from);

// How long the external-interface and dispatcher overlays stay.
inline constexpr std::chrono::milliseconds kOverlayDuration{2000};
// The "not supported" and page toasts.
inline constexpr std::chrono::milliseconds kToastDuration{1000};

// Shows the error overlay of `from`'s window for `error`, for `duration` or
// the default time. A window that has gone meanwhile shows nothing.
void showFailure(const QWidget* from, const std::exception_ptr& error,
                 std::optional<std::chrono::milliseconds> duration = std::nullopt);
// The same in a shell taken earlier, for work that outlives the widget that
// started it.
void showFailure(WebShell& shell, const std::exception_ptr& error,
                 std::optional<std::chrono::milliseconds> duration = std::nullopt);
// The overlay alone, for a failure logged already: how a web task started
// with frame::detach reports for `from`.
std::function<void(const std::exception_ptr&)> failureOverlayFor(const QWidget* from);

}  // namespace zw::web
